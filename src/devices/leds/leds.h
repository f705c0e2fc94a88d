/*
 * Declares one window class per chip, each only a LedDriverWindow built from the constant row that
 * ledWindowRow finds by the chip's name string. The classes add no members or behaviour of their
 * own, so everything a chip's window does is decided by its row and the chip entry that row names.
 * To add a chip, you need a new row under its name and a class here that passes that name.
 */
#pragma once
// The LED dimmers PCA9530, PCA9531, PCA9532 and PCA9533 and the LED blinkers
// PCA9550, PCA9551, PCA9552 and PCA9553: the one LED window with each chip's row.
#include "devices/leds/led_window.h"

namespace tw {

class TfrmPCA9530 : public LedDriverWindow {
    Q_OBJECT
public:
    // The base keeps row_ as a reference, so the row that ledWindowRow returns must outlive the
    // window; a table of constants does.
    explicit TfrmPCA9530(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9530")) {}
};

class TfrmPCA9533 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9533(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9533")) {}
};

class TfrmPCA9531 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9531(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9531")) {}
};

class TfrmPCA9532 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9532(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9532")) {}
};

class TfrmPCA9550 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9550(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9550")) {}
};

class TfrmPCA9553 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9553(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9553")) {}
};

class TfrmPCA9551 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9551(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9551")) {}
};

class TfrmPCA9552 : public LedDriverWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9552(AppContext& context) : LedDriverWindow(context, ledWindowRow("PCA9552")) {}
};

}  // namespace tw
