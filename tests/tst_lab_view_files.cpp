// Saved views and saved pictures on the real windows: a view file brings
// back every choice, a refused one changes nothing, no save writes over the
// texture, a saved picture is the view's.
#include "LabViewDriving.h"

class TestLabViewFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void viewFileRoundTrip();
    void testPatternLikeAFile();
    void viewFileRestoresSamplingOptions();
    void viewFileKeepsEveryMenuChoice();
    void viewFileTextOfTheChoices();
    void refusedViewFileChangesNothing_data();
    void refusedViewFileChangesNothing();
    void savesNeverWriteOverTheTexture_data();
    void savesNeverWriteOverTheTexture();
    void savedPictureEqualsTheView_data();
    void savedPictureEqualsTheView();
    void pictureWithOverlays();

private:
    void Start(double alfa, double beta, double distance) { StartAt(Lab, alfa, beta, distance); }
    void WaitForPicture() { WaitForLabPicture(Lab); }
    void DefaultChoices() { DefaultChoicesOf(Lab); }

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
    QTemporaryDir Folder;
};

void TestLabViewFiles::initTestCase()
{
    App = StartLabWindows(Lab);
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabViewFiles::cleanupTestCase()
{
    App.reset();
}

void TestLabViewFiles::init()
{
    Dragging = false;
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
}

void TestLabViewFiles::viewFileRoundTrip()
{
    // A texture file of its own, and a footprint overlay to be recorded.
    const QString texturePath = Folder.filePath("textures/self.bmp");
    QDir().mkpath(Folder.filePath("textures"));
    QVERIFY(PictureOfBitmap(SelfNamingTexture(40, 20)).save(texturePath));
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    QAction *footprint = Lab->Aids->ShowFootprintAction;
    footprint->setChecked(true);

    Start(12.5, 33.25, 41);
    Draw3D->X1 = -0.123;
    Draw3D->Y2 = 0.2;
    Draw3D->RenderPlane();
    WaitForPicture();
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("views/lesson.texelvue.json");
    QDir().mkpath(Folder.filePath("views"));
    Lab->Files->SaveViewTo(viewPath);
    QFile file(viewPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("texture").toString(),
             QString("../textures/self.bmp"));

    // Elsewhere and with another texture; opening brings it all back.
    footprint->setChecked(false);
    FormOfTexture->SetTexture(SelfNamingTexture(8, 8));
    Start(200, 10, 90);
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    const Outcome opened = Observe();
    QCOMPARE(opened.Figures, saved.Figures);
    QVERIFY(opened.Picture == saved.Picture);
    QVERIFY(footprint->isChecked());
    QCOMPARE(FormOfTexture->Texture.Width(), 40);
    // The fields read back as the same figures at Start.
    Control_Panel->ReadParameters();
    QCOMPARE(Observe().Figures, saved.Figures);
    footprint->setChecked(false);
}

// A test pattern from the menu is the texture as a loaded file would be: the
// render samples it, it saves as a picture, and a saved view brings it back.
void TestLabViewFiles::testPatternLikeAFile()
{
    Control_Panel->Start_Button->setEnabled(false);
    QAction *star = Draw3D->findChild<QAction *>("pattern.star.128");
    QVERIFY(star);
    star->trigger();
    QVERIFY(FormOfTexture->Texture == MakeTestPattern({TestPatternKind::Star, 128}));
    QVERIFY(FormOfTexture->TextureFile.isEmpty());
    QVERIFY(FormOfTexture->isVisible());
    QVERIFY(Control_Panel->Start_Button->isEnabled());
    // The texture window's menu offers the same items.
    const QList<QAction *> textureItems = FormOfTexture->actions();
    const auto patterns = std::find_if(textureItems.begin(), textureItems.end(),
                                       [](QAction *item) { return item->text() == "Test pattern" && item->menu(); });
    QVERIFY(patterns != textureItems.end());
    QAction *grid = (*patterns)->menu()->findChild<QAction *>("pattern.grid.64");
    QVERIFY(grid);
    grid->trigger();
    const Bitmap pattern = MakeTestPattern({TestPatternKind::Grid, 64});
    QVERIFY(FormOfTexture->Texture == pattern);

    const QString picture = Folder.filePath("grid.png");
    QCOMPARE(SaveThroughDialogs(FormOfTexture->findChild<QAction *>("picture.save"), picture), QString());
    QVERIFY(LoadTexture(picture) == pattern);

    Start(20, 30, 40);
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("pattern.texelvue.json");
    Lab->Files->SaveViewTo(viewPath);
    QCOMPARE(QJsonDocument::fromJson(Contents(viewPath)).object().value("texture").toString(), "pattern:grid:64");
    // A file loaded afterwards is no pattern: its view names the file.
    FormOfTexture->SetTexture(LoadTexture(picture));
    FormOfTexture->TextureFile = picture;
    QVERIFY(!FormOfTexture->TexturePattern);
    Lab->Files->SaveViewTo(Folder.filePath("file.texelvue.json"));
    QCOMPARE(QJsonDocument::fromJson(Contents(Folder.filePath("file.texelvue.json"))).object().value("texture"),
             "grid.png");

    FormOfTexture->SetTexture(SelfNamingTexture(8, 8));
    FormOfTexture->TextureFile.clear();
    Start(200, 10, 90);
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    QVERIFY(FormOfTexture->Texture == pattern);
    QVERIFY(FormOfTexture->TexturePattern == (TestPattern{TestPatternKind::Grid, 64}));
    QVERIFY(Observe().Picture == saved.Picture);
    QCOMPARE(Observe().Figures, saved.Figures);
}

void TestLabViewFiles::viewFileRestoresSamplingOptions()
{
    const auto choose = [this](const char *name) {
        QAction *action = Lab->Sampling->Action(name);
        QVERIFY2(action, name);
        action->trigger();
        WaitForPicture();
    };
    const auto chosen = [this](const char *name) { return Lab->Sampling->Action(name)->isChecked(); };
    const auto defaults = qScopeGuard([this] {
        for (const char *name : {"sampling.nearest", "ewa.maxaniso.16", "supersampled.samples.4", "compare.none"})
            Lab->Sampling->Action(name)->setChecked(true);
    });
    // A texture large enough to be minified, where the cap and samples show.
    const QString texturePath = Folder.filePath("textures/wide.bmp");
    QDir().mkpath(Folder.filePath("textures"));
    QVERIFY(PictureOfBitmap(SelfNamingTexture(300, 200)).save(texturePath));
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    for (const char *name : {"sampling.anisotropic", "ewa.maxaniso.16", "supersampled.samples.8", "compare.supersampled"})
        choose(name);
    Start(35, 12, 45);
    const Outcome saved = Observe();
    const QString viewPath = Folder.filePath("options.texelvue.json");
    Lab->Files->SaveViewTo(viewPath);
    QFile file(viewPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QCOMPARE(written.value("probes").toInt(), 16);
    QCOMPARE(written.value("samples").toInt(), 8);
    QCOMPARE(written.value("compare").toString(), QString("supersampled"));
    QCOMPARE(written.value("version").toInt(), 2);

    // Each choice changes the picture, so that the one opened shows it restored.
    Bitmap last = saved.Picture;
    for (const char *name : {"ewa.maxaniso.2", "supersampled.samples.1", "compare.none", "sampling.nearest"}) {
        choose(name);
        QVERIFY2(!(Draw3D->Image == last), name);
        last = Draw3D->Image;
    }
    Lab->Files->OpenViewFrom(viewPath);
    WaitForPicture();
    QVERIFY(chosen("sampling.anisotropic"));
    QVERIFY(chosen("ewa.maxaniso.16"));
    QVERIFY(chosen("supersampled.samples.8"));
    QVERIFY(chosen("compare.supersampled"));
    QVERIFY(Observe().Picture == saved.Picture);

    // A first-version file, without them, brings back that version's: 8 probes.
    const QByteArray first = R"({"format": "texelvue-view", "version": 1, "alpha": 30, "beta": 8, "distance": 40,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": null, "sampling": "nearest",
        "overlays": []})";
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(first);
    file.close();
    Lab->Files->OpenViewFrom(viewPath);
    for (const char *name : {"sampling.nearest", "ewa.maxaniso.8", "supersampled.samples.4", "compare.none"})
        QVERIFY2(chosen(name), name);
}

// Whatever item of the menus is checked, a saved view keeps it and opening the
// view checks it again: no item of the lab falls out of a saved view, whatever
// it is named.
void TestLabViewFiles::viewFileKeepsEveryMenuChoice()
{
    const auto defaults = qScopeGuard([this] { DefaultChoices(); });
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    FormOfTexture->TextureFile.clear();
    Start(30, 25, 50);
    // The grid of modes and the loupe are ways of showing the view that a
    // view file does not hold (yet): left out here.
    QList<QAction *> items = CheckableItems();
    items.removeIf([](const QAction *item) {
        return item->objectName().startsWith("grid.") || item->objectName().startsWith("loupe.") ||
               item->objectName() == "view.loupe";
    });
    // The eight modes, six sample counts, "None" and the eight modes to
    // compare with, four overlays, two ground truths, five caps of the max
    // anisotropy, the 33 biases in quarter levels, linear light and repeat;
    // and the three GPU items ("Compare with… › GPU (OpenGL)", "GPU against
    // the definition", "GPU within the specifications"), which depend on the
    // machine's OpenGL: a view does not keep them, and opening one clears them.
    QCOMPARE(items.size(), 8 + 6 + 9 + 4 + 2 + 5 + 33 + 1 + 1 + 3);
    const QString path = Folder.filePath("choice.texelvue.json");
    for (QAction *item : items) {
        DefaultChoices();
        item->setChecked(true);
        const SamplingChoices chosen = Lab->Sampling->Choices();
        Lab->Files->SaveViewTo(path);
        const bool gpu = item->objectName() == "compare.gpu" || item->objectName().startsWith("overlay.gpu");
        if (gpu)
            item->setChecked(true); // still checked when the view is opened
        else
            DefaultChoices();
        Lab->Files->OpenViewFrom(path);
        QVERIFY2(item->isChecked() != gpu, qPrintable(item->text()));
        QVERIFY(Lab->Sampling->Choices() == chosen);
    }
}

// The file of a view with every kind of choice made reads as it always has.
void TestLabViewFiles::viewFileTextOfTheChoices()
{
    const auto defaults = qScopeGuard([this] { DefaultChoices(); });
    FormOfTexture->SetTexture(SelfNamingTexture(64, 32));
    FormOfTexture->TextureFile.clear();
    Lab->Sampling->SetChoices({{SamplingMode::Anisotropic, 16, 8}, SamplingMode::Supersampled, true, false});
    Lab->HorizonLine->ShowHorizonAction->setChecked(true);
    Lab->Aids->ShowFootprintAction->setChecked(true);
    Start(35, 12, 45);
    const QString path = Folder.filePath("text.texelvue.json");
    Lab->Files->SaveViewTo(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(R"({
    "alpha": 35,
    "beta": 12,
    "compare": "supersampled",
    "distance": 45,
    "format": "texelvue-view",
    "maxAniso": 16,
    "overlays": [
        "overlay.footprint",
        "overlay.horizon",
        "overlay.miplevels"
    ],
    "probes": 16,
    "samples": 8,
    "sampling": "anisotropic",
    "texture": null,
    "version": 2,
    "window": {
        "x1": -0.1,
        "x2": 0.1,
        "y1": -0.1,
        "y2": 0.1
    }
}
)"));
}

void TestLabViewFiles::refusedViewFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text"); // "<pipe>", "<device>": a named pipe, a link to /dev/zero
    QTest::addColumn<QString>("message");
    // Every field differs from the view on show: a texture of its own, another
    // sampling mode, another overlay.
    const QByteArray view = R"({"format": "texelvue-view", "version": %1, "alpha": 10, "beta": 20, "distance": 30,
        "window": {"x1": %4, "x2": %5, "y1": -0.2, "y2": 0.2}, "texture": %2, "sampling": %3,
        "overlays": ["overlay.footprint"]})";
    const auto file = [&view](const char *version, const char *texture, const char *sampling, const char *x1 = "-0.2",
                              const char *x2 = "0.2") {
        return QByteArray(view).replace("%1", version).replace("%2", texture).replace("%3", sampling)
            .replace("%4", x1).replace("%5", x2);
    };
    QTest::newRow("malformed") << file("1", "null", "\"nearest\"").left(60) << "malformed JSON";
    QTest::newRow("newer") << file(QByteArray::number(ViewFileVersion + 1).constData(), "null", "\"nearest\"")
                           << "newer Texelvue";
    QTest::newRow("texture missing") << file("1", "\"no-such.bmp\"", "\"nearest\"")
                                     << "The view's texture cannot be loaded: Cannot open file";
    QTest::newRow("sampling unknown") << file("1", "null", "\"sinc\"") << "sampling mode 'sinc'";
    QTest::newRow("comparison unknown")
        << file("2", "null", "\"nearest\"").replace("\"overlays\": [", "\"compare\": \"sinc\", \"overlays\": [")
        << "The view asks for the comparison mode 'sinc', which this Texelvue does not have";
    QTest::newRow("samples the menu lacks")
        << file("2", "null", "\"supersampled\"").replace("\"overlays\": [", "\"samples\": 5, \"overlays\": [")
        << "the supersamples '5'";
    QTest::newRow("window of no width") << file("1", "\"other.bmp\"", "\"bilinear\"", "0.1", "0.1")
                                        << "Floating point division by zero";
    QTest::newRow("window wider than a double")
        << file("1", "\"other.bmp\"", "\"bilinear\"", "-1e308", "1e308") << "Floating point overflow";
    QTest::newRow("a named pipe without a writer") << QByteArray("<pipe>") << "Cannot open file %1";
    QTest::newRow("a link to a device without end") << QByteArray("<device>") << "Cannot open file %1";
    QTest::newRow("more than 1 MiB") << file("1", "\"other.bmp\"", "\"bilinear\"") + QByteArray(1 << 20, ' ')
                                     << "the file is larger than 1 MiB";
}

// A refused view file changes nothing: not the texture, the modes, the
// overlays, the figures, the panel's texts, the picture or the undo history.
void TestLabViewFiles::refusedViewFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(PictureOfBitmap(SelfNamingTexture(20, 10)).save(folder.filePath("other.bmp")));
    const QString path = folder.filePath("refused.json");
    if (text == "<pipe>") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (text == "<device>") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    Start(31, 25, 50);
    Start(30, 25, 50);
    const Outcome before = Observe();
    const Bitmap texture = FormOfTexture->Texture;
    const QString textureFile = FormOfTexture->TextureFile;
    const auto checked = [] {
        QStringList names;
        for (const QAction *item : CheckableItems())
            if (item->isChecked())
                names << item->text();
        return names;
    };
    const QStringList options = checked();
    try {
        Lab->Files->OpenViewFrom(path);
        QFAIL("opened");
    } catch (const TexelError &error) {
        QVERIFY2(QString(error.what()).contains(QString(message).replace("%1", path)), error.what());
    }
    const Outcome after = Observe();
    QCOMPARE(after.Figures, before.Figures);
    QCOMPARE(after.Texts, before.Texts);
    QVERIFY(after.Picture == before.Picture);
    QVERIFY(FormOfTexture->Texture == texture);
    QCOMPARE(FormOfTexture->TextureFile, textureFile);
    QCOMPARE(checked(), options);
    QVERIFY(Draw3D->PassComplete);
    // The step before is still one Undo away, and the view comes back with Redo.
    QVERIFY(!Lab->History->CanRedo());
    Lab->History->Undo();
    QCOMPARE(Draw3D->AlfaView, 31.0);
    Lab->History->Redo();
    QCOMPARE(Observe().Figures, before.Figures);
    QVERIFY(Observe().Picture == before.Picture);
}

void TestLabViewFiles::savesNeverWriteOverTheTexture_data()
{
    QTest::addColumn<QString>("window"); // whose action: "view" or "texture"
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target"); // in the folder of the texture, texture.bmp
    QTest::addColumn<bool>("refused");
    QTest::newRow("Save image over the texture") << "view" << "picture.save" << "texture.bmp" << true;
    QTest::newRow("Save image over a link to it") << "view" << "picture.save" << "link.bmp" << true;
    QTest::newRow("Save image with overlays over a hard link to it")
        << "view" << "picture.saveWithOverlays" << "hard.bmp" << true;
    QTest::newRow("the texture window's Save image over a link to it")
        << "texture" << "picture.save" << "link.bmp" << true;
    QTest::newRow("Save view over a link to it") << "view" << "view.save" << "link.json" << true;
    QTest::newRow("Save image over the texture of the view opened last")
        << "view" << "picture.save" << "lesson.bmp" << true;
    QTest::newRow("Save image over another picture") << "view" << "picture.save" << "other.bmp" << false;
}

// Save image and Save view refuse the texture in use, however it is reached;
// what they do write replaces the earlier file whole, keeping its permissions.
void TestLabViewFiles::savesNeverWriteOverTheTexture()
{
    QFETCH(QString, window);
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    const QString texturePath = folder.filePath("texture.bmp");
    QVERIFY(PictureOfBitmap(SelfNamingTexture(24, 12)).save(texturePath));
    QVERIFY(QFile::link(texturePath, folder.filePath("link.bmp")));
    QVERIFY(QFile::link(texturePath, folder.filePath("link.json")));
    QCOMPARE(::link(QFile::encodeName(texturePath).constData(), QFile::encodeName(folder.filePath("hard.bmp")).constData()), 0);
    QVERIFY(QFile::copy(texturePath, folder.filePath("other.bmp")));
    QCOMPARE(::chmod(QFile::encodeName(folder.filePath("other.bmp")).constData(), 0640), 0);
    // A view whose texture is lesson.bmp, opened before the texture in use was loaded.
    QVERIFY(QFile::copy(texturePath, folder.filePath("lesson.bmp")));
    QFile view(folder.filePath("lesson.texelvue.json"));
    QVERIFY(view.open(QIODevice::WriteOnly));
    view.write(R"({"format": "texelvue-view", "version": 1, "alpha": 30, "beta": 25, "distance": 50,
        "window": {"x1": -0.1, "x2": 0.1, "y1": -0.1, "y2": 0.1}, "texture": "lesson.bmp"})");
    view.close();
    Lab->Files->OpenViewFrom(view.fileName());
    FormOfTexture->SetTexture(LoadTexture(texturePath));
    FormOfTexture->TextureFile = texturePath;
    Start(30, 25, 50);
    const QByteArray texture = Contents(texturePath), lesson = Contents(folder.filePath("lesson.bmp"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    QWidget *owner = window == "view" ? static_cast<QWidget *>(Draw3D) : static_cast<QWidget *>(FormOfTexture);
    QAction *save = owner->findChild<QAction *>(action);
    QVERIFY(save);
    const QString error = SaveThroughDialogs(save, folder.filePath(target));
    if (refused) {
        QCOMPARE(error, "Cannot write file " + folder.filePath(target) + ": it is the texture in use.");
    } else {
        QCOMPARE(error, QString());
        QVERIFY(LoadTexture(folder.filePath(target)) == Draw3D->Image);
        QCOMPARE(QFile::permissions(folder.filePath(target)),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }
    QCOMPARE(Contents(texturePath), texture);
    QCOMPARE(Contents(folder.filePath("lesson.bmp")), lesson);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
}

void TestLabViewFiles::savedPictureEqualsTheView_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "view.png";
    QTest::newRow("bmp") << "view.BMP";
}

void TestLabViewFiles::savedPictureEqualsTheView()
{
    QFETCH(QString, name);
    Start(30, 25, 50);
    const QString path = Folder.filePath(name);
    WritePicture(PictureOfBitmap(Draw3D->Image), path);
    QVERIFY(LoadTexture(path) == Draw3D->Image);
}

void TestLabViewFiles::pictureWithOverlays()
{
    Start(30, 25, 50);
    // With no overlay to show, the picture with overlays is the same; with one,
    // it differs only where the overlay draws.
    QVERIFY(PictureShownBy(Draw3D->ImageView) == PictureOfBitmap(Draw3D->Image));
    Draw3D->ImageView->AddOverlay([](QPainter &painter) { painter.fillRect(10, 20, 3, 2, Qt::red); });
    const QImage withOverlay = PictureShownBy(Draw3D->ImageView);
    QImage expected = PictureOfBitmap(Draw3D->Image);
    for (int y = 20; y < 22; ++y)
        for (int x = 10; x < 13; ++x)
            expected.setPixelColor(x, y, Qt::red);
    QVERIFY(withOverlay == expected);

    QVERIFY_THROWS_EXCEPTION(TexelError, WritePicture(withOverlay, Folder.filePath("view.jpg")));

    // Copy image puts the plain picture on the clipboard, the overlay left out.
    QAction *copy = Draw3D->findChild<QAction *>("picture.copy");
    QVERIFY(copy);
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888),
             PictureOfBitmap(Draw3D->Image));
}

TEXELVUE_GUI_TEST_MAIN(TestLabViewFiles)
#include "tst_lab_view_files.moc"
