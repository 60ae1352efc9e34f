#include "ControlPanel.h"

#include "BackgroundLoad.h"
#include "DefaultTexture.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "Navigation.h"
#include "Numbers.h"
#include "TextureFolder.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

QString ProgramDir;
TControl_Panel *Control_Panel = nullptr;

QString ProgramDirOf(const QString &programPath)
{
    const qsizetype last = programPath.lastIndexOf('/');
    QString folder = programPath.left(last < 0 ? 0 : last);
    // The root keeps its separator: "/texelvue" gives "/", not "".
    if (last > 0 && programPath.at(last - 1) == '/')
        folder = programPath.left(last + 1);
    if (!folder.endsWith('/'))
        folder.append('/');
    return folder;
}

namespace {
QFont FontOfHeight(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *MakeText(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                 int height, int fontHeight)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(left, top, width, height);
    // The layout's boxes were drawn for a narrow font: a wider one is made
    // smaller until the text fits its box.
    QFont font = FontOfHeight(fontHeight);
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    return label;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 21);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, int top)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(156, top, 120, 20);
    return button;
}

double Parse(const QLineEdit *edit)
{
    return ParseNumber(edit->text().toStdString());
}
} // namespace

QString SupportedFilesFilter()
{
    QStringList shown, patterns;
    for (const QString &extension : TextureExtensions()) {
        shown << "*." + extension;
        // The loader takes an extension in any case.
        patterns << "*." + extension << "*." + extension.toUpper();
    }
    return QCoreApplication::translate("TControl_Panel", "supported files %1 (%2)").arg(shown.join("; "), patterns.join(' '));
}

TControl_Panel::TControl_Panel(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Control Panel"));
    setFont(FontOfHeight(10));
    move(67, 104);
    resize(301, 198);

    // The controls sit at fixed places on a page of their own, which scrolls
    // when the window is made smaller than it.
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    Scroller->setFocusPolicy(Qt::NoFocus);
    Controls = new QWidget;
    Controls->setObjectName("Controls");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);

    StaticText10 = MakeText(Controls, "StaticText10", tr("Perspective"), 33, 10, 76, 20, 15);
    Label1 = MakeText(Controls, "Label1", tr("Horiz Angle"), 16, 32, 69, 16, 13);
    StaticText6 = MakeText(Controls, "StaticText6", tr("Vertical Angle"), 13, 54, 87, 20, 15);
    StaticText24 = MakeText(Controls, "StaticText24", tr("Center Dist."), 21, 88, 72, 20, 15);
    StaticText14 = MakeText(Controls, "StaticText14", tr("Scale"), 208, 10, 39, 20, 15);
    StaticText15 = MakeText(Controls, "StaticText15", tr("x ="), 156, 36, 20, 20, 15);
    StaticText16 = MakeText(Controls, "StaticText16", tr("y ="), 156, 62, 21, 20, 15);
    AttributionMark = MakeText(Controls, "AttributionMark", QString(QChar(0x00A9)), 7, 123, 11, 15, 9);
    AttributionText = MakeText(Controls, "AttributionText", "Texelvue team", 14, 123, 74, 15, 9);

    // Created in tab order, which the Tab key follows.
    Start_Button = MakeButton(Controls, "Start_Button", tr("Start"), 118);
    EditX1 = MakeEdit(Controls, "EditX1", {}, 189, 32, 39);
    EditX2 = MakeEdit(Controls, "EditX2", {}, 241, 32, 39);
    EditY1 = MakeEdit(Controls, "EditY1", {}, 189, 62, 39);
    EditY2 = MakeEdit(Controls, "EditY2", {}, 241, 62, 39);
    Exit_Button = MakeButton(Controls, "Exit_Button", tr("Exit"), 142);
    EditBetaView = MakeEdit(Controls, "EditBetaView", {}, 104, 54, 40);
    EditD = MakeEdit(Controls, "EditD", {}, 104, 88, 40);
    LoadingButton = MakeButton(Controls, "LoadingButton", tr("Texture Load"), 94);
    EditAlfaView = MakeEdit(Controls, "EditAlfaView", {}, 104, 32, 41);

    const QList<QWidget *> tabOrder = {Start_Button, EditX1, EditX2, EditY1, EditY2,
                                       Exit_Button, EditBetaView, EditD, LoadingButton, EditAlfaView};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    ShowParameters(StartView);

    EditY2->setEnabled(false); // written by SetY2 only
    Start_Button->setEnabled(false); // until the first texture loads

    // The page is as large as the controls need, from the window's corner.
    QRect used;
    for (const QWidget *control : Controls->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        used |= control->geometry();
    Controls->setFixedSize(used.right() + 1, used.bottom() + 1);
    Scroller->setWidget(Controls);

    for (QLineEdit *edit : {EditX1, EditX2, EditY1})
        edit->installEventFilter(this);
    // Enter in a field starts the view, as the Start button would.
    for (QLineEdit *edit : {EditAlfaView, EditBetaView, EditD, EditX1, EditX2, EditY1})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { StartFromField(edit); });
    // Enter on a focused button presses it (Space does already).
    for (QPushButton *button : {Start_Button, LoadingButton, Exit_Button})
        button->installEventFilter(this);

    connect(Start_Button, &QPushButton::clicked, this, [this] { RunGuarded([this] { Plocha(); }); });
    connect(LoadingButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { LoadingOfTexture(); }); });
    connect(Exit_Button, &QPushButton::clicked, this, [this] { RunGuarded([this] { Exit(); }); });

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setOption(QFileDialog::HideNameFilterDetails);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::AnyFile); // a typed name comes back even when no such file exists
    OpenDialog1->setNameFilters({SupportedFilesFilter(), tr("All files (*)")});
    OpenDialog1->setWindowModality(Qt::ApplicationModal);

    TextureReader = [](const QString &path) { return LoadPanelTexture(path); };
}

TControl_Panel::~TControl_Panel()
{
    if (Draw3D == OwnedDraw3D.get())
        Draw3D = nullptr;
}

void TControl_Panel::SetDraw3D()
{
    OwnedDraw3D = std::make_unique<TDraw3D>();
    Draw3D = OwnedDraw3D.get();
    Draw3D->show();
    Draw3D->resize(600, 600); // the client area
    Draw3D->move(370, 45);    // the outer frame's top-left corner
    Draw3D->setWindowTitle("Texelvue");
    Draw3D->SetImageSize(600, 600);
    Draw3D->FillImage(255, 255, 255);
    Draw3D->show();

    StoreStartValues();

    ProgramDir = ProgramDirOf(QCoreApplication::applicationFilePath());
    // The program's folder, unless the program may not write there (installed).
    const QString textureFolder = DefaultTextureFolder(ProgramDir);
    OpenDialog1->setDirectory(textureFolder);

    // Whether the fetch worked is not reported: an earlier copy or the bundled
    // texture stays in the folder otherwise. The file dialog shows the new
    // copy once it is there.
    TextureFetch = new DefaultTextureFetch(DefaultTextureUrl(), textureFolder + DefaultTextureFileName,
                                           DefaultTextureTimeoutMs, this);
}

void TControl_Panel::StoreStartValues()
{
    Draw3D->X1 = Parse(EditX1);
    Draw3D->X2 = Parse(EditX2);
    Draw3D->Y1 = Parse(EditY1);
    Draw3D->Y2 = DerivedY2(Draw3D->X1, Draw3D->X2, Draw3D->Y1, Draw3D->Image.Width(), Draw3D->Image.Height());
    Draw3D->AlfaView = Parse(EditAlfaView);
    Draw3D->BetaView = Parse(EditBetaView);
    Draw3D->CenterDist = Parse(EditD);
}

void TControl_Panel::ReadParameters()
{
    Draw3D->X1 = Parse(EditX1);
    Draw3D->X2 = Parse(EditX2);
    Draw3D->Y1 = Parse(EditY1);
    Draw3D->Y2 = Parse(EditY2);
    Draw3D->AlfaView = Parse(EditAlfaView);
    Draw3D->BetaView = Parse(EditBetaView);
    Draw3D->CenterDist = Parse(EditD);
}

void TControl_Panel::Plocha()
{
    ReadParameters();
    Draw3D->RenderPlane();
}

void TControl_Panel::ShowParameters(const ViewParameters &parameters)
{
    // The shortest text that reads back as the same double.
    const auto text = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
    EditAlfaView->setText(text(parameters.AlfaView));
    EditBetaView->setText(text(parameters.BetaView));
    EditD->setText(text(parameters.CenterDist));
    EditX1->setText(text(parameters.X1));
    EditX2->setText(text(parameters.X2));
    EditY1->setText(text(parameters.Y1));
    EditY2->setText(text(parameters.Y2));
}

void TControl_Panel::ApplyDragStep(const DragStep &step)
{
    Draw3D->AlfaView = step.State.AlfaView;
    Draw3D->BetaView = step.State.BetaView;
    Draw3D->CenterDist = step.State.CenterDist;
    if (step.AlfaText)
        EditAlfaView->setText(QString::fromStdString(*step.AlfaText));
    if (step.BetaText)
        EditBetaView->setText(QString::fromStdString(*step.BetaText));
    if (step.DistText)
        EditD->setText(QString::fromStdString(*step.DistText));
}

void TControl_Panel::SetY2()
{
    Draw3D->X1 = Parse(EditX1);
    Draw3D->X2 = Parse(EditX2);
    Draw3D->Y1 = Parse(EditY1);
    Draw3D->Y2 = DerivedY2(Draw3D->X1, Draw3D->X2, Draw3D->Y1, Draw3D->Image.Width(), Draw3D->Image.Height());
    EditY2->setText(QString::fromStdString(FormatFixed(Draw3D->Y2, 4, 2)));
}

void TControl_Panel::LoadingOfTexture()
{
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    const auto reader = TextureReader;
    LoadingButton->setEnabled(false);
    Bitmap texture;
    try {
        texture = LoadOffTheGuiThread([&] { return reader(path); });
    } catch (...) {
        LoadingButton->setEnabled(true);
        throw;
    }
    LoadingButton->setEnabled(true);
    FormOfTexture->SetTexture(std::move(texture));
    FormOfTexture->TextureFile = chosen.first();
    FormOfTexture->show();
    Start_Button->setEnabled(true);
    KeepInFront();
}

void TControl_Panel::KeepInFront()
{
    // The texture window overlaps the panel's buttons where both stand at
    // first: the panel stays in front of it, neither moves.
    raise();
    activateWindow();
    // A window manager may put the texture window's frame on top once it has
    // framed it; unless the user has gone to another window meanwhile.
    QTimer::singleShot(200, this, [this] {
        if (isActiveWindow())
            raise();
    });
}

void TControl_Panel::RecoverFromFieldError()
{
    // The box came up in the middle of the click that took the focus from the
    // field: the panel gave up being the active window to it, and the button's
    // release went to the box, so the button gets its press alone, once the
    // box is gone, and would stay down. The panel takes the keyboard again and
    // the button comes up, so that the next click is an ordinary one.
    activateWindow();
    QTimer::singleShot(0, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        for (QPushButton *button : {Start_Button, LoadingButton, Exit_Button})
            if (button->isDown())
                button->setDown(false);
    });
}

void TControl_Panel::StartFromField(QLineEdit *field)
{
    if (!Start_Button->isEnabled())
        return;
    // As a click on Start would: a window field left first stores the window.
    const bool windowField = field == EditX1 || field == EditX2 || field == EditY1;
    RunGuarded([this, windowField] {
        if (windowField)
            StoreWindowRemembering();
        Plocha();
    });
}

QStringList TControl_Panel::WindowTexts() const
{
    return {EditX1->text(), EditX2->text(), EditY1->text()};
}

void TControl_Panel::StoreWindowRemembering()
{
    const QStringList texts = WindowTexts();
    try {
        SetY2();
    } catch (...) {
        RefusedWindow = texts;
        throw;
    }
    RefusedWindow.clear();
}

void TControl_Panel::Exit()
{
    if (Draw3D)
        Draw3D->hide();
    QCoreApplication::exit(0);
}

bool TControl_Panel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control of the panel counts, not
        // the panel losing the focus to another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A window whose texts were refused a moment ago would only be refused
        // again, box and all: the focus that a window manager gives back to
        // the field after the box would otherwise cost the next click on a
        // button. The texts stay as they are until the user changes them.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && WindowTexts() != RefusedWindow) {
            bool stored = false;
            RunGuarded([this, &stored] {
                StoreWindowRemembering();
                stored = true;
            });
            if (!stored)
                RecoverFromFieldError();
        }
    }
    return QWidget::eventFilter(watched, event);
}
