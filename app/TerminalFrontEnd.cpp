#include "app/TerminalFrontEnd.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/ui/ScreenReader.h"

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

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(std::ostream& out, RootsSource screens, RootsSource popups, RootsSource overlays)
    : out_(out), screens_(std::move(screens)), popups_(std::move(popups)), overlays_(std::move(overlays)) {}

std::vector<engine::GameObject*> TerminalFrontEnd::AllRoots() const {
  auto roots = screens_();
  for (auto* p : popups_()) roots.push_back(p);
  return roots;
}

std::vector<engine::GameObject*> TerminalFrontEnd::ReachableRoots() const { return ui::ReachableRoots(AllRoots()); }

std::string TerminalFrontEnd::Render() const { return Render(true); }

std::string TerminalFrontEnd::ChangeKey() const { return Render(false); }

std::string TerminalFrontEnd::Render(bool overlayTexts) const {
  std::ostringstream s;
  int number = 1;
  const auto reachable = ReachableRoots();
  auto section = [&](const char* title, const std::vector<engine::GameObject*>& roots) {
    for (engine::GameObject* root : roots) {
      // What a popup covers stays readable, but its buttons cannot be pressed, so they are not listed.
      const bool covered = std::find(reachable.begin(), reachable.end(), root) == reachable.end();
      s << "== " << title << ": " << root->name << (covered ? " (under the popup)" : "") << " ==\n";
      const auto buttons = ui::VisibleButtons(*root);
      std::vector<std::string> labels;
      for (const auto& b : buttons) labels.push_back(b.label);
      for (const auto& t : ui::VisibleTexts(*root)) {
        // Button labels are listed with their buttons.
        bool isLabel = false;
        for (auto& l : labels) {
          if (!l.empty() && l == t) {
            isLabel = true;
            l.clear();
            break;
          }
        }
        if (!isLabel) s << Indented(t) << "\n";
      }
      // Nor are a covered screen's fields and buttons, nor their labels.
      if (covered) continue;
      for (const auto& f : ui::VisibleInputFields(*root)) {
        s << "  <" << f.name << "> \"" << f.text << "\"\n";
      }
      for (const auto& b : buttons) {
        s << "  [" << number++ << "] " << (b.label.empty() ? b.name : b.label);
        if (!b.label.empty() && b.label != b.name) s << " (" << b.name << ")";
        if (!b.interactable) s << " (off)";
        s << "\n";
      }
    }
  };
  section("Screen", screens_());
  section("Popup", popups_());
  if (overlays_) {
    // Overlays show texts only; their buttons are not numbered, so the numbers stay put.
    for (engine::GameObject* root : overlays_()) {
      s << "-- " << root->name << " --\n";
      if (!overlayTexts) continue;
      for (const auto& t : ui::VisibleTexts(*root)) s << Indented(t) << "\n";
    }
  }
  if (number == 1 && s.str().empty()) s << "== (nothing shown) ==\n";
  return s.str();
}

void TerminalFrontEnd::PrintIfChanged(bool force) {
  std::string key = ChangeKey();
  if (!force && key == lastKey_) return;
  out_ << Render() << std::flush;
  lastKey_ = std::move(key);
}

void TerminalFrontEnd::Apply(const Command& command) {
  const auto roots = ReachableRoots();
  if (command.kind == CommandKind::Press) {
    std::string key = command.target;
    int n = 0;
    const auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec == std::errc() && p == key.data() + key.size()) {
      const std::vector<ui::ButtonView> all = ui::VisibleButtons(roots);
      if (n >= 1 && n <= static_cast<int>(all.size())) {
        if (auto* b = all[static_cast<size_t>(n - 1)].button.get(); b && !b->Press()) {
          out_ << "(button " << n << " is off)\n";
        }
        return;
      }
      out_ << "(no button " << n << ")\n";
      return;
    }
    switch (ui::PressButton(roots, key)) {
      case ui::ActionResult::Done: break;
      case ui::ActionResult::NotFound: out_ << "(no button \"" << key << "\")\n"; break;
      case ui::ActionResult::NotInteractable: out_ << "(button \"" << key << "\" is off)\n"; break;
    }
  } else if (command.kind == CommandKind::Type) {
    switch (ui::TypeInto(roots, command.target, command.text)) {
      case ui::ActionResult::Done: break;
      case ui::ActionResult::NotFound: out_ << "(no field \"" << command.target << "\")\n"; break;
      case ui::ActionResult::NotInteractable: out_ << "(field \"" << command.target << "\" is off)\n"; break;
    }
  }
}

}  // namespace app
