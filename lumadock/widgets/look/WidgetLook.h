#pragma once

class QString;
class QWidget;

// Switches a part between the looks the application style sheet gives it by its "look"
// property: sets the property and has the style sheet applied again to the part and the
// parts inside it. Used on the GUI thread.
namespace WidgetLook {

void set(QWidget* widget, const char* look);
QString of(const QWidget* widget);

} // namespace WidgetLook
