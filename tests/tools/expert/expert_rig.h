/*
 * Builds the Expert Mode window through a FrameRig and a WindowRegistry filled by registerWindows,
 * then keeps a typed pointer to it so each test can reach the window directly. open() must come
 * before any helper, because every helper dereferences that pointer, and stop() clears it again.
 * The row helpers take 1-based message numbers and subtract one before calling the window's
 * 0-based message list. Controls are looked up by object name at each call, not cached.
 */
#pragma once
// Expert Mode in a frame on a test context, with helpers that speak the window's
// control names: click("btnSendAll"), text("lblSending"), rows as field lists.
#include "support/frame_rig.h"
#include "tools/expert/expert_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tw::test {

// Fields go in grid order: address, read/write, data, stop, delay, notes. Only the notes are read
// as UTF-8; the rest are Latin-1. By default the stop is "Yes" and the delay "0".
inline expert::MessageFields fields(const char* address, const char* rw, const char* data, const char* stop = "Yes",
    const char* delay = "0", const char* notes = "")
{
    return { QString::fromLatin1(address), QString::fromLatin1(rw), QString::fromLatin1(data),
        QString::fromLatin1(stop), QString::fromLatin1(delay), QString::fromUtf8(notes) };
}

struct ExpertRig {
    FrameRig rig;
    WindowRegistry registry;
    // Null until open() and again after stop().
    TfrmMessage* w = nullptr;

    ExpertRig() { registerWindows(registry); }

    void open(bool onSimulatedBus = false)
    {
        // The cast relies on the registry building a TfrmMessage for "mnuMessages".
        w = static_cast<TfrmMessage*>(rig.open(registry, QStringLiteral("mnuMessages"), onSimulatedBus));
    }
    void stop()
    {
        rig.stop();
        // Cleared so that nothing uses a window the stopped rig no longer shows.
        w = nullptr;
    }
    [[nodiscard]] TestContext& ctx() const { return *rig.ctx; }
    [[nodiscard]] std::string bus() const { return rig.ctx->adapter.transcript(); }

    // Message n counts from 1, as the grid shows it.
    void setRow(int n, const expert::MessageFields& row) const { w->messages().setFields(n - 1, row); }
    [[nodiscard]] const expert::MessageFields& row(int n) const { return w->messages().fields(n - 1); }
    void select(int n) const { w->setActiveRow(n - 1); }

    template <typename T = QWidget> [[nodiscard]] T* get(const char* name) const
    {
        return control<T>(w, QString::fromLatin1(name));
    }
    void click(const char* name) const { get<QAbstractButton>(name)->click(); }
    // Tries a label first, then a line edit, and then falls back to a button; a name that matches
    // none of these fails inside get.
    [[nodiscard]] QString text(const char* name) const
    {
        if (auto* label = w->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        if (auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return get<QAbstractButton>(name)->text();
    }
    void setSequence(const QString& sequence) const { get<QLineEdit>("edtSequence")->setText(sequence); }
};

} // namespace tw::test
