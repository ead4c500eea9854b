#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>

// A frameless top-level window of one colour, shown and raised above the others. Null
// when the window system never exposed it.
std::unique_ptr<QWidget> showSolidWindow(const QColor& colour, const QRect& geometry);
