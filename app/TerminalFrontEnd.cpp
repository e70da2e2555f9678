#include "app/TerminalFrontEnd.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "app/CarShopMarks.h"
#include "app/DrivingStatus.h"
#include "app/TerminalText.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Notice.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StateMark.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace app {
namespace {

// Lines of a multi-line text stay indented under their first.
std::string Indented(const std::string& text) {
  std::string out = "  ";
  for (char c : text) {
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
}

std::string Number(float v, bool whole) {
  std::ostringstream s;
  if (whole) {
    s << std::lround(v);
  } else {
    s.setf(std::ios::fixed);
    s.precision(2);
    s << v;
  }
  std::string out = s.str();
  // Two decimals at most, and none that are zero: 0.1, 4, -2.5.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

// A text without its digits: what stays of a counter while it counts.
std::string Words(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c < '0' || c > '9') out += c;
  }
  return out;
}

// A picture drawn for one state of its button, as "ChatActiveBG" or "PlayerSoundDeActiveBG":
// true for the on picture, false for the off one; none for another picture.
std::optional<bool> PictureState(std::string_view picture) {
  if (picture.ends_with("BG")) picture.remove_suffix(2);
  if (picture.ends_with("DeActive")) return false;
  if (picture.ends_with("Active")) return true;
  return std::nullopt;
}

// What a button shows as its name: its label, else its picture, else its object name as words
// (so too for a picture of a state, whose state is said after it).
std::string Shown(const ui::ButtonView& b) {
  if (!b.label.empty()) return b.label;
  if (!b.picture.empty() && !PictureState(b.picture)) return b.picture;
  return ui::ReadableName(b.name);
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(std::ostream& out, RootsSource screens, RootsSource popups, RootsSource overlays,
                                   TerminalStyle style)
    : out_(out),
      screens_(std::move(screens)),
      popups_(std::move(popups)),
      overlays_(std::move(overlays)),
      style_(style),
      linksShown_(device::Device::OpenedLinks().size()) {}

std::vector<engine::GameObject*> TerminalFrontEnd::AllRoots() const {
  auto roots = screens_();
  for (auto* p : popups_()) roots.push_back(p);
  return roots;
}

std::vector<engine::GameObject*> TerminalFrontEnd::ReachableRoots() const { return ui::ReachableRoots(AllRoots()); }

const ui::Text* TerminalFrontEnd::Progress() const { return progress_ ? progress_() : nullptr; }

std::string TerminalFrontEnd::ProgressLine() const {
  const ui::Text* p = Progress();
  return p ? Indented(DrawRichText(p->text, style_.ansi)) : std::string();
}

std::string TerminalFrontEnd::Render() const { return RenderWith(style_.ansi, true); }

bool TerminalFrontEnd::Shows(const std::string& text) const {
  return RenderWith(false, false).find(text) != std::string::npos;
}

std::string TerminalFrontEnd::RenderWith(bool ansi, bool hideLive) const {
  std::ostringstream s;
  int number = 1;
  const auto reachable = ReachableRoots();
  auto draw = [ansi](const std::string& text) { return DrawRichText(CutLongLines(text), ansi); };
  auto section = [&](const char* title, const std::vector<engine::GameObject*>& roots) {
    for (engine::GameObject* root : roots) {
      // What a popup covers stays readable, but nothing of it can be pressed, so its buttons,
      // fields and sliders are not listed.
      const bool covered = std::find(reachable.begin(), reachable.end(), root) == reachable.end();
      s << "== " << title << ": " << EscapeControls(root->name) << (covered ? " (under the popup)" : "") << " ==\n";
      const ui::ScreenView view = ui::ReadScreen({root});
      for (const ui::ScreenItem& item : view.items) {
        switch (item.kind) {
          case ui::ScreenItem::Kind::Text: {
            if (hideLive && IsLive(item.source)) break;
            // A bare number is printed after the picture it is shown beside.
            const std::string beside = item.beside.empty() ? std::string() : Joined({EscapeControls(item.beside), ": "});
            s << Indented(Joined({beside, draw(item.text)})) << "\n";
            break;
          }
          case ui::ScreenItem::Kind::Button: {
            if (covered) break;
            const ui::ButtonView& b = view.buttons[item.index];
            s << "  [" << number++ << "] " << draw(Shown(b));
            for (const auto& d : b.details) s << " | " << draw(d);
            // The car shop's marks that the window draws: the car on show's card, BUY's price.
            const engine::GameObject* object = b.button ? &b.button->gameObject() : nullptr;
            if (const std::string price = object ? CarShopBuyPrice(*object) : std::string(); !price.empty()) {
              s << " | " << price;
            }
            ui::ButtonView::State state = b.state;
            if (const std::optional<bool> onShow = object ? CarCardOnShow(*object) : std::nullopt) {
              state = *onShow ? ui::ButtonView::State::Selected : ui::ButtonView::State::None;
            }
            if (Shown(b) != b.name) s << " (" << EscapeControls(b.name) << ")";
            switch (state) {
              case ui::ButtonView::State::On: s << " [on]"; break;
              case ui::ButtonView::State::Off: s << " [off]"; break;
              case ui::ButtonView::State::Selected: s << " [selected]"; break;
              case ui::ButtonView::State::None:
                if (const auto on = b.label.empty() ? PictureState(b.picture) : std::nullopt) s << (*on ? " [on]" : " [off]");
                break;
            }
            if (!b.interactable) s << " [disabled]";
            s << "\n";
            break;
          }
          case ui::ScreenItem::Kind::Field: {
            if (covered) break;
            const ui::InputFieldView& f = view.fields[item.index];
            s << "  <" << EscapeControls(f.name) << "> \"" << EscapeControls(CutLongLines(f.text)) << "\"";
            if (!f.interactable) s << " [disabled]";
            s << "\n";
            break;
          }
          case ui::ScreenItem::Kind::Dropdown: {
            const ui::DropdownView& d = view.dropdowns[item.index];
            const bool chosen = d.value >= 0 && d.value < static_cast<int>(d.options.size());
            s << "  <" << EscapeControls(d.name) << "> " << (chosen ? draw(d.options[d.value]) : std::string("-"));
            if (covered) {
              s << "\n";
              break;
            }
            s << " (";
            for (std::size_t i = 0; i < d.options.size(); ++i) s << (i ? " | " : "") << i + 1 << " " << draw(d.options[i]);
            s << ")";
            if (!d.interactable) s << " [disabled]";
            s << "\n";
            break;
          }
          case ui::ScreenItem::Kind::Slider: {
            if (covered) break;
            const ui::SliderView& sl = view.sliders[item.index];
            s << "  <" << EscapeControls(sl.name) << "> " << Number(sl.value, sl.wholeNumbers) << " ("
              << Number(sl.minValue, sl.wholeNumbers) << " to " << Number(sl.maxValue, sl.wholeNumbers) << ")";
            for (const auto& d : sl.details) s << " | " << draw(d);
            if (!sl.interactable) s << " [disabled]";
            s << "\n";
            break;
          }
        }
      }
      if (!covered) {
        for (const std::string& control : TouchControls::Listed(*root)) s << "  " << control << "\n";
      }
    }
  };
  section("Screen", screens_());
  section("Popup", popups_());
  if (overlays_) {
    // Overlays show texts only; their buttons are not numbered, so the numbers stay put. A live
    // percentage is drawn after everything, where it can be rewritten.
    const ui::Text* progress = style_.live && hideLive ? Progress() : nullptr;
    for (engine::GameObject* root : overlays_()) {
      s << "-- " << EscapeControls(root->name) << " --\n";
      for (const ui::Text* t : root->GetComponentsInChildren<ui::Text>()) {
        if (t == progress || !t->isActiveAndEnabled() || t->text.empty() || (hideLive && IsLive(t))) continue;
        if (ui::VisibleTexts(const_cast<engine::GameObject&>(t->gameObject())).empty()) continue;
        s << Indented(draw(t->text)) << "\n";
      }
    }
  }
  if (s.str().empty()) s << "== (nothing shown) ==\n";
  return s.str();
}

std::string TerminalFrontEnd::StructureKey() const {
  std::ostringstream s;
  const auto reachable = ReachableRoots();
  for (engine::GameObject* root : AllRoots()) {
    s << root->name << '\n';
    if (std::find(reachable.begin(), reachable.end(), root) == reachable.end()) continue;
    const ui::ScreenView view = ui::ReadScreen({root});
    for (const auto& b : view.buttons) s << b.name << ' ' << b.interactable << static_cast<int>(b.state) << '\n';
    for (const auto& f : view.fields) s << f.name << '\n';
    for (const auto& sl : view.sliders) s << sl.name << '\n';
    for (const auto& d : view.dropdowns) s << d.name << ' ' << d.value << ' ' << d.options.size() << '\n';
    for (const auto& control : TouchControls::Listed(*root)) s << control.substr(0, control.find('>')) << '\n';
  }
  if (overlays_) {
    for (engine::GameObject* root : overlays_()) s << "-- " << root->name << '\n';
  }
  return s.str();
}

bool TerminalFrontEnd::Settled() const { return stableFrames_ >= kSettleFrames && !(busy_ && busy_()); }

std::vector<int> TerminalFrontEnd::Fingerprint() const {
  std::vector<int> out;
  out.reserve(buttons_.size() + animations_.size() + 2 * dropdowns_.size());
  for (const ShownButton& b : buttons_) {
    const ui::Button* button = b.button.get();
    const ui::StateMark* mark = b.mark.get();
    out.push_back((button && button->interactable ? 1 : 0) | (mark && mark->IsOn() ? 2 : 0));
  }
  for (const auto& a : animations_) out.push_back(a && a->isHidden() ? 1 : 0);
  for (const auto& d : dropdowns_) {
    out.push_back(d ? d->value() : -1);
    out.push_back(d ? static_cast<int>(d->options.size()) : -1);
  }
  return out;
}

bool TerminalFrontEnd::Refresh() {
  std::vector<engine::GameObject*> roots = AllRoots();
  if (overlays_) {
    for (engine::GameObject* o : overlays_()) roots.push_back(o);
  }
  bool same = read_ && roots.size() == trees_.size();
  for (size_t i = 0; same && i < roots.size(); ++i) {
    same = trees_[i].root.get() == roots[i] && trees_[i].mark == roots[i]->changeMark();
  }
  if (!same) {
    trees_.clear();
    buttons_.clear();
    animations_.clear();
    dropdowns_.clear();
    sliders_.clear();
    // A text that stays keeps what was learnt of it.
    std::unordered_map<const ui::Text*, WatchedText> before;
    for (WatchedText& w : watched_) {
      if (const ui::Text* t = w.text.get()) {
        before.emplace(t, std::move(w));
      } else {
        NoticePassed(w);
      }
    }
    watched_.clear();
    const ui::Text* progress = Progress();
    for (engine::GameObject* root : roots) {
      trees_.push_back({root, root->changeMark()});
      root->Walk(false, [&](engine::GameObject& o) {
        for (const auto& c : o.Components()) {
          if (auto* b = dynamic_cast<ui::Button*>(c.get())) {
            buttons_.push_back({b, o.GetComponent<ui::StateMark>()});
          } else if (auto* a = dynamic_cast<ui::UIAnimation*>(c.get())) {
            animations_.emplace_back(a);
          } else if (auto* d = dynamic_cast<ui::Dropdown*>(c.get())) {
            dropdowns_.emplace_back(d);
          } else if (auto* sl = dynamic_cast<ui::Slider*>(c.get())) {
            sliders_.emplace_back(sl);
          } else if (auto* t = dynamic_cast<ui::Text*>(c.get()); t && t != progress && t->isActiveAndEnabled()) {
            if (auto it = before.find(t); it != before.end()) {
              watched_.push_back(std::move(it->second));
              before.erase(it);
            } else {
              watched_.push_back({t, t->text, 0, 0, o.GetComponent<ui::Notice>() != nullptr, {}});
            }
          }
        }
        return true;
      });
    }
    // Notices switched off or gone with their screen since the last read.
    for (const auto& [text, w] : before) NoticePassed(w);
  }
  std::vector<int> print = Fingerprint();
  const bool changed = !same || print != fingerprint_;
  fingerprint_ = std::move(print);
  read_ = true;
  return changed;
}

bool TerminalFrontEnd::SlidersMoved() {
  std::vector<float> values;
  values.reserve(sliders_.size());
  for (const auto& sl : sliders_) values.push_back(sl ? sl->value() : 0.0f);
  const bool moved = values != sliderValues_;
  sliderValues_ = std::move(values);
  return moved;
}

void TerminalFrontEnd::AfterFrame() {
  controls_.AfterFrame();
  // A link the game opened goes to no browser here: its address is printed instead.
  if (const auto links = device::Device::OpenedLinks(); links.size() != linksShown_) {
    for (size_t i = linksShown_; i < links.size(); ++i) Message(Joined({"(link: ", EscapeControls(links[i]), ")"}));
    linksShown_ = links.size();
  }
  const bool changed = Refresh();
  // A tree that moved its mark may show new texts under the same buttons (a room row's count,
  // a notice): printed once settled, when what is shown differs.
  if (changed) pending_ = true;
  TrackLiveTexts();
  std::string key = changed ? StructureKey() : frameKey_;
  const bool slidersMoved = SlidersMoved();
  if (key != frameKey_) {
    frameKey_ = std::move(key);
    stableFrames_ = 0;
    framesSinceChange_ = 0;
  } else if (slidersMoved && framesSinceChange_ < kSliderSettleFrames) {
    stableFrames_ = 0;
  } else if (stableFrames_ < kSettleFrames) {
    ++stableFrames_;
  }
  if (framesSinceChange_ < kSliderSettleFrames) ++framesSinceChange_;
  if ((pending_ || frameKey_ != printedKey_) && Settled()) {
    pending_ = false;
    PrintIfChanged();
  }
  if (progressOpen_) {
    const std::string line = ProgressLine();
    if (line != progressShown_) {
      // Back to the line's start, the new percentage, the rest of the old one cleared.
      out_ << "\r" << line << "\x1b[K" << std::flush;
      progressShown_ = line;
    }
  }
}

void TerminalFrontEnd::EndProgressLine() {
  if (!progressOpen_) return;
  out_ << "\n";
  progressOpen_ = false;
}

void TerminalFrontEnd::NoticePassed(const WatchedText& w) {
  if (!w.notice || w.last.empty() || w.last == w.printed) return;
  std::string line = DrawRichText(w.last, style_.ansi);
  std::replace(line.begin(), line.end(), '\n', ' ');
  Message(Joined({"(shown, then gone: ", line, ")"}));
}

void TerminalFrontEnd::PrintIfChanged(bool force) {
  printedKey_ = StructureKey();
  // What a notice shows now is in this print, or was in the last one.
  for (WatchedText& w : watched_) {
    if (const ui::Text* t = w.text.get(); w.notice && t) w.printed = t->text;
  }
  std::string shown = Render();
  const std::string progress = style_.live ? ProgressLine() : std::string();
  if (!force && shown == printed_ && progress == progressShown_) return;
  for (WatchedText& w : watched_) {
    if (const ui::Text* t = w.text.get()) w.printedWords = Words(t->text);
  }
  EndProgressLine();
  out_ << shown;
  if (!progress.empty()) {
    out_ << progress;
    progressOpen_ = true;
  }
  out_ << std::flush;
  progressShown_ = progress;
  printed_ = std::move(shown);
}

void TerminalFrontEnd::Message(const std::string& line) {
  EndProgressLine();
  out_ << CutLongLines(line) << "\n" << std::flush;
}

void TerminalFrontEnd::Press(const std::string& key) {
  missedPress_ = false;
  const auto roots = ReachableRoots();
  const auto buttons = ui::ReadScreen(roots).buttons;
  const ui::ButtonView* found = nullptr;
  int n = 0;
  const auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec == std::errc() && p == key.data() + key.size()) {
    if (n < 1 || n > static_cast<int>(buttons.size())) {
      missedPress_ = true;
      return Message(Joined({"(no button ", key, ")"}));
    }
    found = &buttons[static_cast<size_t>(n - 1)];
  } else if (ui::Button* b = ui::FindButton(roots, key)) {
    for (const auto& v : buttons) {
      if (v.button.get() == b) found = &v;
    }
  } else {
    // The name the list shows: a label as drawn, without its tags, or the name of a button
    // without a label.
    for (const auto& v : buttons) {
      if (!found && ui::SameIgnoringCase(ui::StripRichText(Shown(v)), key)) found = &v;
    }
  }
  const std::string quoted = n > 0 ? key : Joined({"\"", EscapeControls(key), "\""});
  if (!found && TouchControls::IsHeldPedal(roots, key)) {
    missedPress_ = true;
    return Message(Joined({"(", quoted, " is held, not pressed: hold ", EscapeControls(key), " <seconds>)"}));
  }
  if (!found) {
    missedPress_ = true;
    return Message(Joined({"(no button ", quoted, ")"}));
  }
  ui::Button* b = found->button.get();
  if (!b || !b->Press()) Message(Joined({"(button ", quoted, " is disabled)"}));
}

void TerminalFrontEnd::Apply(const Command& command) {
  // What a command changes is its answer, not a counter: a text that changed once before it
  // (a season browsed twice) starts counting afresh, so only one that goes on changing by
  // itself is left out of the screen.
  for (WatchedText& w : watched_) {
    if (w.changes < kLiveChanges) w.changes = 0;
  }
  const auto roots = ReachableRoots();
  const std::string target = Joined({"\"", EscapeControls(command.target), "\""});
  if (command.kind == CommandKind::Press) {
    Press(command.target);
  } else if (command.kind == CommandKind::Type && command.target.empty()) {
    std::string names;
    for (const auto& f : ui::ReadScreen(roots).fields) {
      if (!names.empty()) names += ", ";
      names += EscapeControls(f.name);
    }
    Message(names.empty() ? "(no field to type into here)" : Joined({"(fields: ", names, ")"}));
  } else if (command.kind == CommandKind::Type) {
    switch (ui::TypeInto(roots, command.target, command.text)) {
      case ui::ActionResult::Done: break;
      case ui::ActionResult::NotFound: Message(Joined({"(no field ", target, ")"})); break;
      case ui::ActionResult::NotInteractable: Message(Joined({"(field ", target, " is disabled)"})); break;
    }
  } else if (command.kind == CommandKind::Set) {
    if (const std::string error = controls_.Set(roots, command.target, command.value); !error.empty()) Message(error);
  } else if (command.kind == CommandKind::Release) {
    if (const std::string error = controls_.Release(command.target); !error.empty()) Message(error);
  } else if (command.kind == CommandKind::Tilt) {
    engine::Vector3 a = input::Input::acceleration();
    a.x = static_cast<float>(command.value);
    input::Input::SetAcceleration(a);
  } else if (command.kind == CommandKind::Pick) {
    const ui::Dropdown* dropdown = ui::FindDropdown(roots, command.target);
    if (!dropdown) return Message(Joined({"(no dropdown ", target, ")"}));
    if (ui::FindOption(*dropdown, command.text) < 0) {
      return Message(Joined({"(no option ", EscapeControls(command.text), " in ", target, ")"}));
    }
    if (ui::PickOption(roots, command.target, command.text) == ui::ActionResult::NotInteractable) {
      Message(Joined({"(dropdown ", target, " is disabled)"}));
    }
  } else if (command.kind == CommandKind::Slide) {
    switch (ui::DragSlider(roots, command.target, static_cast<float>(command.value))) {
      case ui::ActionResult::Done: break;
      case ui::ActionResult::NotFound: Message(Joined({"(no slider ", target, ")"})); break;
      case ui::ActionResult::NotInteractable: Message(Joined({"(slider ", target, " is disabled)"})); break;
    }
  }
}

void TerminalFrontEnd::RunTimed(const Command& command, double frameSeconds, const TimedFrame& frame) {
  if (command.kind == CommandKind::Hold) {
    if (const std::string error = controls_.Hold(ReachableRoots(), command.target); !error.empty()) {
      return Message(error);
    }
  }
  // Ends on the frame nearest the command's time: within half a usual frame of it.
  const double end = command.seconds - frameSeconds / 2;
  double elapsed = 0;
  double nextSecond = 1;
  while (elapsed < end) {
    const std::optional<double> step = frame();
    if (!step) break;
    elapsed += *step;
    // The last second's status is the command's own, printed after it.
    if (elapsed >= nextSecond - frameSeconds / 2 && elapsed < end) {
      PrintStatus();
      while (nextSecond - frameSeconds / 2 <= elapsed) nextSecond += 1;
    }
  }
  if (command.kind == CommandKind::Hold) controls_.Release(command.target);
}

bool TerminalFrontEnd::RunUntil(const Command& command, double frameSeconds, const TimedFrame& frame) {
  const double end = command.seconds - frameSeconds / 2;
  for (double elapsed = 0; elapsed < end;) {
    if (Shows(command.text)) return true;
    const std::optional<double> step = frame();
    if (!step) return false;
    elapsed += *step;
  }
  return Shows(command.text);
}

bool TerminalFrontEnd::IsLive(const ui::Text* text) const {
  if (!text) return false;
  for (const auto& w : watched_) {
    if (w.text.get() == text) return w.changes >= kLiveChanges && Words(text->text) == w.printedWords;
  }
  return false;
}

void TerminalFrontEnd::TrackLiveTexts() {
  // The list holds the texts shown when the trees were last read, all of them active: a text
  // switched off or gone moves a mark, and the list is made again.
  for (WatchedText& w : watched_) {
    const ui::Text* t = w.text.get();
    if (!t) continue;
    if (w.last != t->text && w.notice) {
      // Never a counter to hide: each value is printed, on the screen or as it goes.
      NoticePassed(w);
      w.last = t->text;
    } else if (w.last != t->text) {
      // A text that gains a line, as a chat does, is news to print, not a counter to hide.
      const bool newLine = std::count(t->text.begin(), t->text.end(), '\n') > std::count(w.last.begin(), w.last.end(), '\n');
      w.last = t->text;
      w.still = 0;
      if (newLine && style_.newLines) {
        pending_ = true;
        continue;
      }
      ++w.changes;
    } else if (++w.still >= kLiveStillFrames) {
      w.changes = 0;
    }
  }
}

std::string TerminalFrontEnd::Status() const {
  std::vector<std::pair<std::string, std::string>> live;
  for (const auto& w : watched_) {
    const ui::Text* t = w.text.get();
    if (t && w.changes >= kLiveChanges && t->isActiveAndEnabled()) live.emplace_back(t->gameObject().name, t->text);
  }
  return DrivingStatus(live);
}

void TerminalFrontEnd::PrintStatus() {
  const std::string block = Status();
  if (block.empty()) return;
  EndProgressLine();
  out_ << block << std::flush;
}

}  // namespace app
