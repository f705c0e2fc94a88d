/*
 * Gives one panel its own address source, lazily built register access and Auto Write box, and
 * passes conversion errors to the window; also lays a window's panels out in a row.
 */
#include "widgets/device_panel.h"

#include "widgets/device_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tw {

DevicePanel::DevicePanel(DeviceWindow& window, const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
    , window_(window)
{
    setObjectName(name);
}

DevicePanel::~DevicePanel() = default;

RegisterAccess& DevicePanel::bus()
{
    if (!access_)
        access_ = window_.makeRegisterAccess([this] { return address(); });
    return *access_;
}

AutoWriteBox* DevicePanel::makeAutoWriteBox(const QString& name, SwitchCaptions captions)
{
    auto* box = new AutoWriteBox(this, name, std::move(captions));
    if (!autoWrite_)
        autoWrite_ = box;
    return box;
}

void DevicePanel::conversionError(const QString& text)
{
    window_.conversionError(text);
}

void placeSideBySide(QWidget* window, int count, const std::function<QWidget*(int)>& build)
{
    auto* row = new QHBoxLayout;
    for (int i = 0; i < count; ++i)
        row->addWidget(build(i), 0, Qt::AlignTop);
    // The stretches push the panels to the left and to the top.
    row->addStretch(1);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(row);
    layout->addStretch(1);
}

} // namespace tw
