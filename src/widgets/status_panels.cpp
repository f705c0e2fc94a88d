/*
 * Turns status-bar markup into Qt rich text and shows it in four panels. Colour names become hex
 * colours, each shaded until it reaches a contrast of 4.5 against the panel background, and the
 * result is wrapped as one unbroken line. StatusPanels builds four sunken labels and copies each
 * panel's markup from the model. It redraws a panel when that markup changes or the label is
 * resized. Text that does not fit is cut, and the full text goes into the tooltip. A mouse release
 * on a label is reported through panelClicked with the panel's index.
 */
#include "widgets/status_panels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "services/status_model.h"

namespace tw {

QColor colourByName(const QString& name)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("clBlack"), QColor(0, 0, 0)},       {QStringLiteral("clRed"), QColor(255, 0, 0)},
        {QStringLiteral("clGreen"), QColor(0, 128, 0)},     {QStringLiteral("clYellow"), QColor(255, 255, 0)},
        {QStringLiteral("clMaroon"), QColor(128, 0, 0)},    {QStringLiteral("clLime"), QColor(0, 255, 0)},
        {QStringLiteral("clBlue"), QColor(0, 0, 255)},      {QStringLiteral("clNavy"), QColor(0, 0, 128)},
        {QStringLiteral("clGray"), QColor(128, 128, 128)},  {QStringLiteral("clWhite"), QColor(255, 255, 255)},
    };
    // An unknown name falls back to black rather than to an invalid colour.
    return colours.value(name, QColor(0, 0, 0));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Each 0 to 1 channel is made linear before it is weighted: small values are divided by
        // 12.92, the rest go through the power curve.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 added to both sides keeps the ratio finite for black: black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColour(const QColor& colour, const QColor& background)
{
    constexpr double kReadable = 4.5;
    // Lightness picks the direction: at 0.5 or more the shade is darkened, below that it is
    // lightened.
    const bool lightBackground = background.lightnessF() >= 0.5;
    QColor shade = colour;
    // Steps of 5 % toward black (or white) keep the hue the colour name gives.
    for (int step = 0; step < 40 && contrastRatio(shade, background) < kReadable; ++step) {
        // Each step keeps 95 % of a channel, or of its distance from 1. After 40 steps the loop
        // ends even if 4.5 is not reached, and the last shade is returned.
        const double keep = 0.95;
        if (lightBackground)
            shade = QColor::fromRgbF(shade.redF() * keep, shade.greenF() * keep, shade.blueF() * keep);
        else
            shade = QColor::fromRgbF(1 - (1 - shade.redF()) * keep, 1 - (1 - shade.greenF()) * keep,
                                     1 - (1 - shade.blueF()) * keep);
    }
    return shade;
}

QString renderPanelMarkup(const QString& markup, const QColor& background)
{
    static const QRegularExpression colourAttr(QStringLiteral(R"re(color="(cl\w+)")re"));
    QString html = markup;
    QRegularExpressionMatch match;
    qsizetype from = 0;
    // The search resumes just after the inserted replacement, so text already handled is not
    // scanned again.
    while ((match = colourAttr.match(html, from)).hasMatch()) {
        const QColor shade = readableColour(colourByName(match.captured(1)), background);
        const QString replacement = QStringLiteral("color=\"%1\"").arg(shade.name());
        html.replace(match.capturedStart(), match.capturedLength(), replacement);
        from = match.capturedStart() + replacement.size();
    }
    // One line: the paragraph's own margins would push the text out of the panel.
    // Spaces are kept as written (" Hardware not detected!" starts with one).
    return QStringLiteral("<div style=\"margin:0; white-space:pre\">") + html + QStringLiteral("</div>");
}

StatusPanels::StatusPanels(StatusModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Each label's stretch factor is its preferred width, so spare room is shared in the ratio of
    // kWidths. The trailing stretch of 1 takes what is left once the panels reach their maximum
    // widths.
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::RichText);
        // A panel may shrink to a third of its width: 260 / 3 gives 86 for the first panel.
        label->setMinimumWidth(kWidths[i] / 3);
        label->setMaximumWidth(kWidths[i]);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // This filter is how the labels' mouse releases and resizes reach eventFilter.
        label->installEventFilter(this);
        layout->addWidget(label, kWidths[i]);
        labels_[i] = label;
    }
    layout->addStretch(1);
    // The model's current markup is copied before the connection is made, so the panels show text
    // from the start.
    for (int i = 0; i < 4; ++i) {
        markup_[static_cast<std::size_t>(i)] = model.panel(i);
        showPanel(i);
    }
    // The panels object is the connection's context, so the lambda runs on its thread and the
    // connection ends when the panels are destroyed.
    connect(&model, &StatusModel::panelChanged, this, [this](int panel, const QString& markup) {
        // The same text again (a sample every millisecond) needs no repaint.
        if (markup_.at(static_cast<std::size_t>(panel)) == markup)
            return;
        markup_.at(static_cast<std::size_t>(panel)) = markup;
        showPanel(panel);
        // Long transfers run on this thread; show the change without waiting for the loop.
        label(panel)->repaint();
    });
}

void StatusPanels::showPanel(int panel)
{
    // Splits the markup into three parts: everything up to the last FONT opening tag, the text
    // inside it, and everything from the closing tag on. Markup with no FONT tag is shown uncut.
    static const QRegularExpression textPart(QStringLiteral(R"re(^(.*<FONT[^>]*>)(.*)(</FONT>.*)$)re"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QLabel* shown = label(panel);
    const QString& markup = markup_.at(static_cast<std::size_t>(panel));
    // Shades are chosen against this label's own background, so a palette change alters them the
    // next time showPanel runs.
    const QColor background = shown->palette().color(shown->backgroundRole());
    QString html = renderPanelMarkup(markup, background);
    QString tooltip;
    const QRegularExpressionMatch parts = textPart.match(markup);
    if (parts.hasMatch()) {
        QTextDocument document;
        // The plain text of the rendered markup is what gets measured and, when it is cut, what
        // the tooltip shows.
        document.setHtml(html);
        const QString full = document.toPlainText();
        QFont font = shown->font();
        // Bold text is wider, so the measuring font is made bold when the markup has a B tag.
        font.setBold(markup.contains(QStringLiteral("<B>"), Qt::CaseInsensitive));
        const QFontMetrics metrics(font);
        // The room is the content width less both margins and 4 pixels. Before the label has a
        // size this can be zero or less, and then nothing is cut.
        const int room = shown->contentsRect().width() - 2 * shown->margin() - 4;
        if (room > 0 && metrics.horizontalAdvance(full) > room) {
            const QString cut = metrics.elidedText(full, Qt::ElideRight, room);
            // Only the text part is replaced by its elided, escaped form. The markup around it is
            // kept, so alignment, bold and colour survive the cut.
            html = renderPanelMarkup(parts.captured(1) + cut.toHtmlEscaped() + parts.captured(3), background);
            tooltip = full;
        }
    }
    // An empty tooltip clears one left over from an earlier, longer text.
    shown->setText(html);
    shown->setToolTip(tooltip);
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    // A release on one of the panel labels emits that panel's index.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (std::size_t i = 0; i < labels_.size(); ++i)
            if (watched == labels_[i])
                emit panelClicked(static_cast<int>(i));
    }
    // A panel that got narrower or wider cuts its text anew.
    if (event->type() == QEvent::Resize)
        for (std::size_t i = 0; i < labels_.size(); ++i)
            if (watched == labels_[i])
                showPanel(static_cast<int>(i));
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
