#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {
QMessageBox::StandardButtons ToButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: break;
    }
    return QMessageBox::Warning;
}

int ToAnswer(int button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    default: return IDCANCEL;
    }
}

// The window a box centres over. No window is active while the program is in the
// background or before its first window was activated; the box then belongs to the main
// window, else to any window on the screen, rather than to the middle of the screen.
QWidget* OwnerWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
        const Qt::WindowType type = widget->windowType();
        if (!shown && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
            shown = widget;
    }
    return shown;
}
} // namespace

int ShowMessageBox(const MessageRequest& request)
{
    QMessageBox box(ToIcon(request.icon), QApplication::applicationDisplayName(), request.text,
                    ToButtons(request.buttons), OwnerWindow());
    return ToAnswer(box.exec());
}
