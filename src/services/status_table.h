#pragma once
// What each status code looks like in panel 0, and the markup every status panel
// stores: <P align="center"><FONT color="clRed">Verify Error</FONT>
#include <QString>
#include <optional>

#include "bus/status_code.h"

namespace tw {

struct PanelText {
    QString colour;  // a colour name: "clGreen", "clRed", "clYellow", "clBlack", "clMaroon"
    QString text;
};

// The text of a code, or nothing for codes that only beep. Codes 8 and 128 read
// differently when no adapter is present.
[[nodiscard]] std::optional<PanelText> statusText(StatusCode code, bool ignoreAcknowledge, bool adapterPresent);
// Every failure beeps, also one without a text; 40 and 41 are quiet.
[[nodiscard]] bool statusBeeps(StatusCode code);

enum class Align { Center, Left };
[[nodiscard]] QString panelMarkup(const QString& colour, const QString& text, Align align = Align::Center,
                                  bool bold = false);
inline QString panelMarkup(const PanelText& t) { return panelMarkup(t.colour, t.text); }

}  // namespace tw
