#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Drives a modal dialog that the code under test opens with exec(): once the active modal
// window is the dialog of that objectName and it is the active window, as the user finds
// it, action runs on it (from inside the dialog's event loop, so it may type and click).
// The window system activates a shown window a while after showing it, later still on a
// busy machine; until then no control of the dialog has the keyboard. When no such dialog
// is active within the time-out the test fails and whatever modal window is open is
// cancelled, so that the test cannot hang.
inline void WhenModalShows(const QString& objectName, std::function<void(QDialog&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(20000);
    QObject::connect(timer, &QTimer::timeout, [=]() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible() && modal->objectName() == objectName && modal->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            action(*modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "dialog " << objectName.toStdString() << " did not show";
            if (modal)
                modal->reject();
        }
    });
    timer->start();
}

// The child of that objectName, failing the test when there is none.
template <class Widget>
Widget& Child(const QWidget& parent, const QString& objectName)
{
    auto* child = parent.findChild<Widget*>(objectName);
    if (!child)
        throw std::runtime_error("no control " + objectName.toStdString());
    return *child;
}

inline void Click(QWidget& parent, const QString& buttonName)
{
    QTest::mouseClick(&Child<QWidget>(parent, buttonName), Qt::LeftButton);
}

// Chooses an item of a drop-down list with the keyboard, as a user would: Home, then Down.
inline void ChooseWithKeys(QComboBox& combo, int index)
{
    QTest::keyClick(&combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
}

// Replaces the text of a field by typing, as a user would after selecting it all.
inline void TypeInto(QWidget& field, const QString& text)
{
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}
