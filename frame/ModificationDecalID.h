/*
 * Numbers the decal stickers and lists their names in the same order, so that a value doubles as
 * the index of its name. The groups follow one another in blocks, except that the tattoos are
 * split in two.
 */
#pragma once
#include <array>
#include <string_view>

// Decal stickers. Tattooes_7 to Tattooes_12 came later and sit at the end.
enum class ModificationDecalID : int {
  // Flags take the values 0 to 48, each one less than its number: Flags_10 is 9.
  Flags_1, Flags_2, Flags_3, Flags_4, Flags_5, Flags_6, Flags_7, Flags_8, Flags_9, Flags_10,
  Flags_11, Flags_12, Flags_13, Flags_14, Flags_15, Flags_16, Flags_17, Flags_18, Flags_19,
  Flags_20, Flags_21, Flags_22, Flags_23, Flags_24, Flags_25, Flags_26, Flags_27, Flags_28,
  Flags_29, Flags_30, Flags_31, Flags_32, Flags_33, Flags_34, Flags_35, Flags_36, Flags_37,
  Flags_38, Flags_39, Flags_40, Flags_41, Flags_42, Flags_43, Flags_44, Flags_45, Flags_46,
  // Logos begin at 49 and run to 65, so Logos_1 is 49.
  Flags_47, Flags_48, Flags_49, Logos_1, Logos_2, Logos_3, Logos_4, Logos_5, Logos_6, Logos_7,
  Logos_8, Logos_9, Logos_10, Logos_11, Logos_12, Logos_13, Logos_14, Logos_15, Logos_16, Logos_17,
  // Stickers run from 66 to 84.
  Stickers_1, Stickers_2, Stickers_3, Stickers_4, Stickers_5, Stickers_6, Stickers_7, Stickers_8,
  Stickers_9, Stickers_10, Stickers_11, Stickers_12, Stickers_13, Stickers_14, Stickers_15,
  // The first six tattoos take 85 to 90, and the writings follow from 91 to 123.
  Stickers_16, Stickers_17, Stickers_18, Stickers_19, Tattooes_1, Tattooes_2, Tattooes_3,
  Tattooes_4, Tattooes_5, Tattooes_6, Writings_1, Writings_2, Writings_3, Writings_4, Writings_5,
  Writings_6, Writings_7, Writings_8, Writings_9, Writings_10, Writings_11, Writings_12,
  Writings_13, Writings_14, Writings_15, Writings_16, Writings_17, Writings_18, Writings_19,
  Writings_20, Writings_21, Writings_22, Writings_23, Writings_24, Writings_25, Writings_26,
  Writings_27, Writings_28, Writings_29, Writings_30, Writings_31, Writings_32, Writings_33,
  // These are 124 to 129. A tattoo's value is its number plus 84 up to Tattooes_6 but plus 117
  // from here on, so a range check for tattoos needs both blocks. Putting them beside the first
  // six would shift every writing by six.
  Tattooes_7, Tattooes_8, Tattooes_9, Tattooes_10, Tattooes_11, Tattooes_12,
};

// The size adds up as 49 + 17 + 19 + 6 + 33 + 6 = 130. It must grow with the enumeration, and a
// new name belongs at the same position as its enumerator.
constexpr std::array<std::string_view, 130> EnumNames(ModificationDecalID) {
  return {
      "Flags_1", "Flags_2", "Flags_3", "Flags_4", "Flags_5", "Flags_6", "Flags_7", "Flags_8",
      "Flags_9", "Flags_10", "Flags_11", "Flags_12", "Flags_13", "Flags_14", "Flags_15",
      "Flags_16", "Flags_17", "Flags_18", "Flags_19", "Flags_20", "Flags_21", "Flags_22",
      "Flags_23", "Flags_24", "Flags_25", "Flags_26", "Flags_27", "Flags_28", "Flags_29",
      "Flags_30", "Flags_31", "Flags_32", "Flags_33", "Flags_34", "Flags_35", "Flags_36",
      "Flags_37", "Flags_38", "Flags_39", "Flags_40", "Flags_41", "Flags_42", "Flags_43",
      "Flags_44", "Flags_45", "Flags_46", "Flags_47", "Flags_48", "Flags_49", "Logos_1", "Logos_2",
      "Logos_3", "Logos_4", "Logos_5", "Logos_6", "Logos_7", "Logos_8", "Logos_9", "Logos_10",
      "Logos_11", "Logos_12", "Logos_13", "Logos_14", "Logos_15", "Logos_16", "Logos_17",
      "Stickers_1", "Stickers_2", "Stickers_3", "Stickers_4", "Stickers_5", "Stickers_6",
      "Stickers_7", "Stickers_8", "Stickers_9", "Stickers_10", "Stickers_11", "Stickers_12",
      "Stickers_13", "Stickers_14", "Stickers_15", "Stickers_16", "Stickers_17", "Stickers_18",
      "Stickers_19", "Tattooes_1", "Tattooes_2", "Tattooes_3", "Tattooes_4", "Tattooes_5",
      "Tattooes_6", "Writings_1", "Writings_2", "Writings_3", "Writings_4", "Writings_5",
      "Writings_6", "Writings_7", "Writings_8", "Writings_9", "Writings_10", "Writings_11",
      "Writings_12", "Writings_13", "Writings_14", "Writings_15", "Writings_16", "Writings_17",
      "Writings_18", "Writings_19", "Writings_20", "Writings_21", "Writings_22", "Writings_23",
      "Writings_24", "Writings_25", "Writings_26", "Writings_27", "Writings_28", "Writings_29",
      "Writings_30", "Writings_31", "Writings_32", "Writings_33", "Tattooes_7", "Tattooes_8",
      "Tattooes_9", "Tattooes_10", "Tattooes_11", "Tattooes_12",
  };
}
