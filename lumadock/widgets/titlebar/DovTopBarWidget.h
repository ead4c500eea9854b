#pragma once

#include "VokTopBarWidget.h"

// The title bar of the program's frameless windows: a VokTopBarWidget set to one of three
// widths and one of two looks.
class DovTopBarWidget : public VokTopBarWidget
{
    Q_OBJECT

public:
    // Width kinds: 0 fixes the bar at 1000 pixels, 1 at 580, 2 at 340; others leave the
    // width free. Look kinds: 0 the 48-pixel bar with logo, title and minimise and close
    // buttons; 1 the 26-pixel bar of a prompt with its own close button; others keep the
    // base bar's look.
    DovTopBarWidget(QWidget* parent, int widthKind, int lookKind);

    // Applies a width kind and a look kind to a bar already built.
    void setBarStyle(int widthKind, int lookKind);

private:
    void setBarWidth(int widthKind);
    void setBarLook(int lookKind);
};
