// The programs' About box: the caption, the program's icon (128) and OK, placed as the program's
// dialog template places them, and labels whose texts and fonts are applied when the box is
// shown. A program's CAboutDlg says only what is its own: its texts, fonts and places, or
// controls of its own added beside these.
#pragma once

#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace common {

using platform::BOOL;
using platform::UINT;

// A font of the box: face, cell height in logical units and weight; character set and pitch
// and family as the program's dialog asks (0: the defaults).
std::unique_ptr<platform::CFont> MakeAboutFont(const QString &face, int height, int weight,
                                               std::uint8_t charSet = 0,
                                               std::uint8_t pitchAndFamily = 0);

class CAboutBox : public platform::CDialog
{
public:
    // The box's own controls, in dialog units.
    struct Layout
    {
        QString caption;
        QSize size;
        int nIconID; // the control showing the icon
        QRect icon;
        QRect ok;
    };
    // A label whose text is shown in one of the box's fonts.
    struct Label
    {
        int id;
        QRect rect;
        QString text;
        const std::unique_ptr<platform::CFont> *font;
    };

    CAboutBox(UINT nIDTemplate, QWidget *pParent, const Layout &layout);
    // Applies the labels' texts and fonts.
    BOOL OnInitDialog() override;

protected:
    // Adds a label that OnInitDialog fills with its text in its font.
    void AddLabel(const Label &label);
    // The picture beside the texts (the program's icon 128 unless the program says).
    void SetIcon(const QIcon &icon);

private:
    int m_nIconID;
    std::vector<Label> m_labels;
};

// The About box of the viewer and the editor: "Varnholt <program>", "Additional Information:" and
// the version (the program's version string) beside the icon, each in an Arial font of its own.
class CTitledAboutBox : public CAboutBox
{
public:
    // The box's controls, numbered alike in both programs.
    static constexpr int IDC_ABOUT_TITLE = 1015;
    static constexpr int IDC_ABOUT_VERSION = 1017;
    static constexpr int IDC_ABOUT_INFO = 1018;
    static constexpr int IDC_ABOUT_ICON = 1019;

    // The program's dialog resource and its version string.
    CTitledAboutBox(UINT nIDTemplate, UINT nIDVersion, const QString &program);

    std::unique_ptr<platform::CFont> m_pTitleFont;
    std::unique_ptr<platform::CFont> m_pInfoFont;
    std::unique_ptr<platform::CFont> m_pVersionFont;
};

} // namespace common
