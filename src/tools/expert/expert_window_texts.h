#pragma once
// Texts and colours the Expert Mode window shows in more than one place.
#include <QColor>
#include <QString>

class QLabel;

namespace tw::expert {

inline const QString kCaption = QStringLiteral("I²C Expert Mode");
inline const QString kInitialSequence = QStringLiteral("01,02,03,04,05,06,07,08,09,10");
inline const QString kSendContinuously = QStringLiteral("Send Continuously");
inline const QString kStopSequencing = QStringLiteral("Stop Sequencing");
inline const QString kInputUnknown = QStringLiteral("Input State unkown");
inline const QString kSendingMsg = QStringLiteral("Sending Msg # ");

inline const QColor kGreen { 0x00, 0x80, 0x00 };
inline const QColor kRed { 0xFF, 0x00, 0x00 };

// A state label: its text on a coloured ground.
void paintLabel(QLabel* label, const QString& text, const QColor& background, const QColor& foreground);

} // namespace tw::expert
