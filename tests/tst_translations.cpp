// The program in the user's language: the catalogues complete, the German one
// on the lab's menus, the panel, the error box and the tool's messages, the
// texts as written under English, and the panel's numbers read alike under
// every locale.
#include "AppDriving.h"
#include "ErrorTableDialog.h"
#include "Errors.h"
#include "Lab.h"
#include "RenderToolOptions.h"
#include "Translations.h"
#include "ViewFile.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTranslator>
#include <QXmlStreamReader>

#include <clocale>

namespace {
void RemoveTranslations()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QAction *ViewAction(const QString &name)
{
    return Draw3D->findChild<QAction *>(name);
}

// The titles of the view window's menu and its submenus.
QSet<QString> MenuTitles()
{
    QSet<QString> titles;
    for (const QAction *action : Draw3D->ContextMenu->actions())
        if (action->menu())
            titles << action->menu()->title();
    return titles;
}

// The placeholders %1, %2, ... of a text.
QSet<QString> Placeholders(const QString &text)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : QRegularExpression("%\\d+").globalMatch(text))
        found << match.captured();
    return found;
}
} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        RemoveTranslations();
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

    // Every text has a translation, with the placeholders that the program
    // fills in: an unfinished or empty entry, or one that drops a %2, fails.
    void catalogueComplete_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de";
        QTest::newRow("Spanish") << "es";
    }
    void catalogueComplete()
    {
        QFETCH(QString, language);
        QFile file(QStringLiteral(TEXELVUE_TRANSLATIONS_DIR "/texelvue_%1.ts").arg(language));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QXmlStreamReader xml(&file);
        QString context, source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value("type").toString();
                const QString translation = xml.readElementText();
                const QString where = context + ": " + source.left(60);
                QVERIFY2(type != "unfinished" && type != "vanished" && type != "obsolete", qPrintable(where));
                QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
                QCOMPARE(Placeholders(translation), Placeholders(source));
                QCOMPARE(translation.contains("@VIDEO@"), source.contains("@VIDEO@"));
                ++messages;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 200);
    }

    // Under English (or the C locale) nothing is installed and the windows
    // show the texts as the program has always shown them.
    void englishKeepsTheTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("en_GB") << "en_GB";
        QTest::newRow("C") << "C";
    }
    void englishKeepsTheTexts()
    {
        QFETCH(QString, locale);
        QCOMPARE(InstallTranslations(QLocale(locale)), QString());
        QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());
        TexelvueApplication app;
        QCOMPARE(Draw3D->windowTitle(), QString("Texelvue"));
        QCOMPARE(Control_Panel->windowTitle(), QString("Control Panel"));
        QCOMPARE(FormOfTexture->windowTitle(), QString("Texture"));
        const QStringList labels = {Control_Panel->StaticText10->text(), Control_Panel->Label1->text(),
                                    Control_Panel->StaticText6->text(),  Control_Panel->StaticText24->text(),
                                    Control_Panel->StaticText14->text(), Control_Panel->StaticText15->text(),
                                    Control_Panel->StaticText16->text()};
        QCOMPARE(labels, QStringList({"Perspective", "Horiz Angle", "Vertical Angle", "Center Dist.", "Scale", "x =",
                                      "y ="}));
        QCOMPARE(Control_Panel->LoadingButton->text(), QString("Texture Load"));
        QCOMPARE(Control_Panel->Start_Button->text(), QString("Start"));
        QCOMPARE(Control_Panel->Exit_Button->text(), QString("Exit"));
        QVERIFY(SupportedFilesFilter().startsWith("supported files *.png; *.bmp"));
        ErrorSeen seen;
        const auto closer = CloseErrorBox(seen);
        ShowErrorBox(QString::fromLatin1(Messages::DivisionByZero));
        QCOMPARE(seen.text, QString("Floating point division by zero."));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::UnknownExtension("gif"))),
                 QString("Unknown picture file extension (.gif)"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::CannotOpenFile("/x.bmp") + ": gone")),
                 QString("Cannot open file /x.bmp: gone"));
    }

    // The German catalogue, and Qt's own beside it, on the lab's menus, the
    // panel, the error box and the tool's messages (in the library and in
    // the built tool, which finds the catalogue from its own folder), the
    // grid of modes, the loupe and the error table among them.
    void germanCatalogue()
    {
        QCOMPARE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)), QString("de"));
        TexelvueApplication app;
        const TexelvueLab *lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        const QSet<QString> titles = MenuTitles();
        QVERIFY2(titles.contains("Abtastung"), qPrintable(QStringList(titles.values()).join(", ")));
        QVERIFY(titles.contains("Vergleichen mit …"));
        QVERIFY(titles.contains("Auge bewegen"));
        QVERIFY(titles.contains("Raster von Verfahren"));
        QVERIFY(titles.contains("Lupe"));
        QCOMPARE(ViewAction("grid.nearest,mipmap")->text(), QString("1 × 2: Nächster Nachbar, Mipmap"));
        QCOMPARE(ViewAction("view.loupe")->text(), QString("Lupe zeigen"));
        QCOMPARE(ViewAction("view.errorTable")->text(), QString("Fehlertabelle …"));
        QCOMPARE(ViewAction("picture.saveFigure")->text(), QString("Abbildung speichern …"));
        QCOMPARE(lab->ErrorTable->windowTitle(), QString("Fehlertabelle"));
        QCOMPARE(lab->ErrorTable->Table->horizontalHeaderItem(1)->text(), QString("Mittlerer Fehler"));
        QCOMPARE(ViewAction("sampling.nearest")->text(), QString("Nächster Nachbar"));
        QCOMPARE(ViewAction("sampling.ewa")->text(), QString("EWA (elliptisch gewichtetes Mittel)"));
        QCOMPARE(ViewAction("view.save")->text(), QString("Ansicht speichern …"));
        QCOMPARE(Control_Panel->windowTitle(), QString("Steuerung"));
        QCOMPARE(Control_Panel->LoadingButton->text(), QString("Textur laden"));
        QCOMPARE(FormOfTexture->windowTitle(), QString("Textur"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen")); // qtbase

        ErrorSeen seen;
        const auto closer = CloseErrorBox(seen);
        ShowErrorBox(QString::fromLatin1(Messages::DivisionByZero));
        QCOMPARE(seen.text, QString("Gleitkommadivision durch null."));
        // The core's messages with parts of their own, the parts put back.
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::UnknownExtension("gif"))),
                 QString("Unbekannte Bilddateiendung (.gif)"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::CannotOpenFile("/x.bmp") + ": gone")),
                 QString("Die Datei kann nicht geöffnet werden: /x.bmp: gone"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::PictureTooLarge(5000, 4000, 1000))),
                 QString("Bild zu groß (5000 × 4000 Texel; höchstens 1000)"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::TooManyScans(900, 500))),
                 QString("Das Bild hat zu viele Scans (900; höchstens 500)"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::TooSlowToDecode(2.5))),
                 QString("Das Dekodieren des Bilds dauert zu lange (mehr als 2.5 s)"));
        QCOMPARE(TranslatedMessage(QString::fromStdString(Messages::ImageNotValid("PNG"))),
                 QString("Das PNG-Bild ist ungültig"));
        QCOMPARE(TranslatedMessage("a message of no catalogue"), QString("a message of no catalogue"));
        // The file readers' own messages.
        try {
            ReadViewFile("{\"format\": \"texelvue-view\", \"version\": 1}", QDir::tempPath());
            QFAIL("a view file without figures was read");
        } catch (const TexelError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QString("Keine Ansichtsdatei, die Texelvue lesen kann: \"alpha\" fehlt oder ist keine Zahl"));
        }

        try {
            ParseRenderToolArguments({"--bogus"});
            QFAIL("--bogus was taken");
        } catch (const UsageError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString("--bogus: unbekannte Option"));
        }
        const QString help = QString::fromStdString(RenderToolHelp("H.264 in MP4"));
        QVERIFY2(help.startsWith("Aufruf: texelvue-render --texture DATEI --output DATEI"), qPrintable(help.left(80)));
        QVERIFY(help.contains("mit --path: die Bilder als Videodatei schreiben,\n                      H.264 in MP4;"));
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LANGUAGE", "de");
        tool.setProcessEnvironment(environment);
        tool.start(TEXELVUE_RENDER_PATH, {"--alpha", "abc"});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QString("texelvue-render: --alpha: keine Zahl: 'abc'\n"
                         "Weitere Informationen mit 'texelvue-render --help'.\n"));
    }

    // The tool's checks of the error table and the grid of modes in German,
    // the core's words about a list it cannot read among them, and their
    // paragraphs of the help.
    void germanGridAndTableOptions()
    {
        QCOMPARE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)), QString("de"));
        try {
            ParseRenderToolArguments({"--texture", "t.png", "--error-table", "html"});
            QFAIL("--error-table html was taken");
        } catch (const UsageError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QString("--error-table: kein Tabellenformat (markdown oder csv): 'html'"));
        }
        try {
            ParseRenderToolArguments({"--texture", "t.png", "--output", "o.png", "--grid", "nearest,cubic"});
            QFAIL("--grid nearest,cubic was taken");
        } catch (const UsageError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString("--grid: kein Abtastverfahren: 'cubic'"));
        }
        const QString help = QString::fromStdString(RenderToolHelp("H.264 in MP4"));
        QVERIFY(help.contains("\n  --error-table FORMAT\n                      den Fehler jedes Abtastverfahrens"));
        QVERIFY(help.contains("\n  --grid LISTE        ein Raster von Verfahren: 2, 3 oder 4 Verfahren"));
        QVERIFY(help.contains("\n  --labels            mit --output: die Abbildung, wie Abbildung speichern"));
    }

    // The GPU side in German: the lab's items, the GPU's own messages with
    // their parts in German too, the tool's checks and its help.
    void germanGpuTexts()
    {
        QCOMPARE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)), QString("de"));
        TexelvueApplication app;
        new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
        QVERIFY2(ViewAction("compare.gpu")->text().startsWith("GPU (OpenGL)"),
                 qPrintable(ViewAction("compare.gpu")->text()));
        QVERIFY2(ViewAction("overlay.gpuerror")->text().startsWith("GPU gegenüber der Definition"),
                 qPrintable(ViewAction("overlay.gpuerror")->text()));
        QVERIFY2(ViewAction("overlay.gpuverdict")->text().startsWith("GPU innerhalb der Spezifikationen"),
                 qPrintable(ViewAction("overlay.gpuverdict")->text()));

        QCOMPARE(TranslatedMessage("No OpenGL context: EGL: eglInitialize failed (0x3001)"),
                 QString("Kein OpenGL-Kontext: EGL: eglInitialize schlug fehl (0x3001)"));
        QCOMPARE(TranslatedMessage("No OpenGL context: EGL: the surfaceless display failed (0x3008)"),
                 QString("Kein OpenGL-Kontext: EGL: die Anzeige ohne Oberfläche schlug fehl (0x3008)"));
        QCOMPARE(TranslatedMessage("OpenGL: the drawing failed (error 0x0505)"),
                 QString("OpenGL: das Zeichnen schlug fehl (Fehler 0x0505)"));
        QCOMPARE(TranslatedMessage("OpenGL draws nearest, bilinear, mipmap, anisotropic, not ewa"),
                 QString("OpenGL zeichnet nearest, bilinear, mipmap, anisotropic, nicht ewa"));
        QCOMPARE(TranslatedMessage("the filter's value"), QString("den Wert des Filters"));

        try {
            ParseRenderToolArguments({"--texture", "t.png", "--output", "o.png", "--split", "s.png"});
            QFAIL("--split without --gpu was taken");
        } catch (const UsageError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString("--split: braucht --gpu"));
        }
        try {
            ParseRenderToolArguments({"--texture", "t.png", "--output", "o.png", "--gpu", "--sampling", "ewa"});
            QFAIL("--gpu with ewa was taken");
        } catch (const UsageError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith("--gpu: OpenGL zeichnet "), error.what());
        }
        const QString help = QString::fromStdString(RenderToolHelp("H.264 in MP4"));
        QVERIFY(help.contains("\n  --gpu               die Ansicht stattdessen mit dem OpenGL der Maschine\n"));
        QVERIFY(help.contains("\n  --verdict DATEI     mit --allow: das Urteilsbild, .png oder .bmp:"));
        QVERIFY(help.contains("\nRückgabewert: 0 fertig (mit --compare: kein Pixel weicht ab; mit --allow gl:\n"));
        for (const QString &line : help.split('\n'))
            QVERIFY2(line.size() <= 80 || line.startsWith("        texelvue-render "), qPrintable(line));
    }

    // Under a German locale, Qt's and the C library's, a typed number means
    // what the panel's rules make of it (a comma ends the number), and the
    // panel writes its figures with a point.
    void numbersUnderGermanLocale_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma ends the number") << "2,5" << 2.0;
        QTest::newRow("comma, sign not applied") << "-2,5" << 2.0;
        QTest::newRow("comma after zero") << "0,5" << 0.0;
        QTest::newRow("point") << "-0.1" << -0.1;
        QTest::newRow("exponent") << "1E-2" << 0.01;
        QTest::newRow("trailing letter") << "12.5x" << 125.0;
    }
    void numbersUnderGermanLocale()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("the C library has no de_DE.UTF-8 locale here (Debian: locales-all)");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        InstallTranslations(QLocale(QLocale::German, QLocale::Germany));
        TexelvueApplication app;
        FormOfTexture->SetTexture(Bitmap(4, 4));
        Control_Panel->Start_Button->setEnabled(true);
        Control_Panel->EditAlfaView->setText(typed);
        Control_Panel->EditX1->setText("-0.2");
        Control_Panel->SetY2();
        Control_Panel->Start_Button->click();
        QCOMPARE(Draw3D->AlfaView, value);
        QCOMPARE(Control_Panel->EditY2->text(), QString("0.20"));
        QCOMPARE(Draw3D->Y2, 0.2);
    }
};

TEXELVUE_GUI_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
