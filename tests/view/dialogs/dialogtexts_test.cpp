#include "entities/layer.h"
#include "support/fixtures.h"
#include "view/dialogs/arraydlg.h"
#include "view/dialogs/editlayerdlg.h"
#include "view/dialogs/insertlabeldlg.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

LayerList g_noLayers;

const DialogCase DIALOGS[] = {
    {"insert label", [] { return std::make_unique<CInsertLabelDlg>(QString()); }},
    {"array", [] { return std::make_unique<CArrayDlg>(10.0, 10.0, 1, 0); }},
    {"edit layer", [] { return std::make_unique<CEditLayerDlg>(g_noLayers); }},
};

// Every text these dialogs show comes from the dialog-text table; a name missing there
// would show as an empty caption, label or button.
TEST(ViewDialogs, EveryTextIsInTheResources)
{
    TempInstallation install;
    for (const DialogCase& c : DIALOGS) {
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << c.name;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // The pictures of the Array dialog show a bitmap instead.
            const bool shows = !label->text().isEmpty() || !label->pixmap().isNull();
            EXPECT_TRUE(shows) << c.name << " " << label->objectName().toStdString();
        }
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().isEmpty()) << c.name << " " << button->objectName().toStdString();
    }
}

} // namespace
