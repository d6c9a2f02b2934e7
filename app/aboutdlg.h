#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <QString>

class CHyperlinkStatic;

// About Kestrova (101): the program's icon, the product line with the version, the
// maker's address in bold and a link to the maker's web site. The memory and free-disk
// fields of the dialog are kept filled but hidden. Linux plays no sound with it.
class CAboutDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 101;
    static constexpr int IDC_ICON = 106;
    static constexpr int IDC_ADDRESS = 155;
    static constexpr int IDC_DISK_SPACE = 163;
    static constexpr int IDC_LINK = 176;
    static constexpr int IDC_PHYSICAL_MEMORY = 203;
    static constexpr int IDC_PRODUCT = 204;
    static constexpr const char* RESOURCES_LABEL = "label:resources";

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "<product> Ver <major.minor>" for a version number major × 100 + minor.
    static QString ProductLine(const QString& product, int programVersion);
    // The physical memory as the hidden memory field shows it ("%1 KB").
    static QString PhysicalMemoryText();
    // The free space of the current folder's file system ("%1 KB Free on %2"), or
    // "Unavailable".
    static QString FreeDiskText();

protected:
    void OnInitDialog() override;

private:
    CHyperlinkStatic* m_link;
};
