<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Control panel</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>The view&apos;s angles, distance and window, texture loading, Start and Exit</source>
        <translation>Winkel, Abstand und Fenster der Ansicht, Textur laden, Start und Beenden</translation>
    </message>
    <message>
        <source>Horizontal angle</source>
        <translation>Horizontaler Winkel</translation>
    </message>
    <message>
        <source>The eye&apos;s azimuth around the z axis, in degrees</source>
        <translation>Der Azimut des Auges um die z-Achse, in Grad</translation>
    </message>
    <message>
        <source>Vertical angle</source>
        <translation>Vertikaler Winkel</translation>
    </message>
    <message>
        <source>The eye&apos;s elevation above the ground plane, in degrees</source>
        <translation>Die Höhe des Auges über der Grundebene, in Grad</translation>
    </message>
    <message>
        <source>Eye distance</source>
        <translation>Abstand des Auges</translation>
    </message>
    <message>
        <source>The eye&apos;s distance from the origin, in world units</source>
        <translation>Der Abstand des Auges vom Ursprung, in Welteinheiten</translation>
    </message>
    <message>
        <source>Window left x</source>
        <translation>Fenster linkes x</translation>
    </message>
    <message>
        <source>The screen window&apos;s x at the picture&apos;s left edge</source>
        <translation>Das x des Bildschirmfensters am linken Rand des Bilds</translation>
    </message>
    <message>
        <source>Window right x</source>
        <translation>Fenster rechtes x</translation>
    </message>
    <message>
        <source>The screen window&apos;s x at the picture&apos;s right edge</source>
        <translation>Das x des Bildschirmfensters am rechten Rand des Bilds</translation>
    </message>
    <message>
        <source>Window bottom y</source>
        <translation>Fenster unteres y</translation>
    </message>
    <message>
        <source>The screen window&apos;s y at the picture&apos;s bottom edge</source>
        <translation>Das y des Bildschirmfensters am unteren Rand des Bilds</translation>
    </message>
    <message>
        <source>Window top y</source>
        <translation>Fenster oberes y</translation>
    </message>
    <message>
        <source>The screen window&apos;s y at the picture&apos;s top edge, derived so that pixels stay square</source>
        <translation>Das y des Bildschirmfensters am oberen Rand des Bilds, so abgeleitet, dass die Pixel quadratisch bleiben</translation>
    </message>
    <message>
        <source>Texture Load</source>
        <translation>Textur laden</translation>
    </message>
    <message>
        <source>Loads a texture picture and shows it in the texture window</source>
        <translation>Lädt ein Texturbild und zeigt es im Texturfenster</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Reads the seven fields and draws the view</source>
        <translation>Liest die sieben Felder und zeichnet die Ansicht</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Autoren</translation>
    </message>
    <message>
        <source>Who made the program</source>
        <translation>Wer das Programm gemacht hat</translation>
    </message>
    <message>
        <source>View window</source>
        <translation>Ansichtsfenster</translation>
    </message>
    <message>
        <source>The textured square in perspective; drag to turn or move the eye</source>
        <translation>Das texturierte Quadrat in Perspektive; ziehen Sie, um das Auge zu drehen oder zu bewegen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>No view drawn yet</source>
        <translation>Noch keine Ansicht gezeichnet</translation>
    </message>
    <message>
        <source>View window menu</source>
        <translation>Menü des Ansichtsfensters</translation>
    </message>
    <message>
        <source>The teaching aids, saved views and pictures, paths and help</source>
        <translation>Die Lehrhilfen, gespeicherte Ansichten und Bilder, Pfade und Hilfe</translation>
    </message>
    <message>
        <source>Texture window</source>
        <translation>Texturfenster</translation>
    </message>
    <message>
        <source>The loaded texture, texel by texel</source>
        <translation>Die geladene Textur, Texel für Texel</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>The loaded texture; empty until one is loaded</source>
        <translation>Die geladene Textur; leer, bis eine geladen ist</translation>
    </message>
</context>
<context>
    <name>AccessibleView</name>
    <message>
        <source>Perspective view of the textured square: horizontal angle %1°, vertical angle %2°, eye distance %3, window x %4 to %5, y %6 to %7; sampling: %8</source>
        <translation>Perspektivische Ansicht des texturierten Quadrats: horizontaler Winkel %1°, vertikaler Winkel %2°, Abstand des Auges %3, Fenster x %4 bis %5, y %6 bis %7; Abtastung: %8</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Floating point division by zero</source>
        <translation>Gleitkommadivision durch null</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Ungültige Gleitkommaoperation</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Das Bitmap-Bild ist ungültig</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen des Datenstroms</translation>
    </message>
    <message>
        <source>Scan line index out of range</source>
        <translation>Zeilenindex außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
    <message>
        <source>Unexpected failure</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Unbekannte Bilddateiendung (.%1)</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Picture too large (%1 × %2 texels; at most %3)</source>
        <translation>Bild zu groß (%1 × %2 Texel; höchstens %3)</translation>
    </message>
    <message>
        <source>Picture has too many scans (%1; at most %2)</source>
        <translation>Das Bild hat zu viele Scans (%1; höchstens %2)</translation>
    </message>
    <message>
        <source>Picture takes too long to decode (more than %1 s)</source>
        <translation>Das Dekodieren des Bilds dauert zu lange (mehr als %1 s)</translation>
    </message>
    <message>
        <source>%1 image is not valid</source>
        <translation>Das %1-Bild ist ungültig</translation>
    </message>
    <message>
        <source>A grid of modes has 2, 3 or 4 panes</source>
        <translation>Ein Raster von Verfahren hat 2, 3 oder 4 Felder</translation>
    </message>
    <message>
        <source>not a sampling mode: &apos;%1&apos;</source>
        <translation>kein Abtastverfahren: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a max anisotropy of %1: &apos;%2&apos;</source>
        <translation>keine maximale Anisotropie von %1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a sample count of %1: &apos;%2&apos;</source>
        <translation>keine Zahl der Abtastwerte von %1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 takes no count: &apos;%2&apos;</source>
        <translation>%1 nimmt keine Anzahl: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>a grid has 2, 3 or 4 modes, not %1</source>
        <translation>ein Raster hat 2, 3 oder 4 Verfahren, nicht %1</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>the text cannot be written</source>
        <translation>der Text kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the name holds a NUL character</source>
        <translation>der Name enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>no temporary file can be made beside it</source>
        <translation>daneben kann keine temporäre Datei angelegt werden</translation>
    </message>
    <message>
        <source>the temporary file cannot take its name</source>
        <translation>die temporäre Datei kann ihren Namen nicht annehmen</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>das Bild kann nicht kodiert werden</translation>
    </message>
    <message>
        <source>the name ends in &quot;.&quot;, &quot;..&quot; or &quot;/&quot; rather than a name of its own</source>
        <translation>der Name endet auf &quot;.&quot;, &quot;..&quot; oder &quot;/&quot; statt auf einen eigenen Namen</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>der Ordner ist nicht leer</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; is missing or not a list</source>
        <translation>&quot;keyframes&quot; fehlt oder ist keine Liste</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; is empty</source>
        <translation>&quot;keyframes&quot; ist leer</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; holds more than %1</source>
        <translation>&quot;keyframes&quot; enthält mehr als %1</translation>
    </message>
    <message>
        <source>the keyframes take more than %1 seconds</source>
        <translation>die Schlüsselbilder dauern länger als %1 Sekunden</translation>
    </message>
    <message>
        <source>the file is larger than 1 MiB</source>
        <translation>die Datei ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>The file name &apos;%1&apos; has no picture extension (such as .png or .bmp)</source>
        <translation>Der Dateiname &apos;%1&apos; hat keine Bildendung (wie .png oder .bmp)</translation>
    </message>
    <message>
        <source>this Texelvue&apos;s FFmpeg has neither libx264 nor libvpx-vp9</source>
        <translation>das FFmpeg dieses Texelvue hat weder libx264 noch libvpx-vp9</translation>
    </message>
    <message>
        <source>this Texelvue was built without FFmpeg</source>
        <translation>dieses Texelvue wurde ohne FFmpeg gebaut</translation>
    </message>
    <message>
        <source>too large for a video: (width + 128) x (height + 128) must stay under %1 (FFmpeg&apos;s bound on a picture: 16384x16128 at most, 16254x16254 square), not %2x%3</source>
        <translation>zu groß für ein Video: (Breite + 128) x (Höhe + 128) muss unter %1 bleiben (die Grenze von FFmpeg für ein Bild: höchstens 16384x16128, quadratisch 16254x16254), nicht %2x%3</translation>
    </message>
    <message>
        <source>none: %1</source>
        <translation>keines: %1</translation>
    </message>
    <message>
        <source>no video can be written: %1</source>
        <translation>es kann kein Video geschrieben werden: %1</translation>
    </message>
    <message>
        <source>this Texelvue writes %1: the name must end in .%2</source>
        <translation>dieses Texelvue schreibt %1: der Name muss auf .%2 enden</translation>
    </message>
    <message>
        <source>a video&apos;s width and height must be even, not %1x%2</source>
        <translation>Breite und Höhe eines Videos müssen gerade sein, nicht %1x%2</translation>
    </message>
    <message>
        <source>the pictures cannot be converted for the encoder</source>
        <translation>die Bilder können für den Kodierer nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>a frame of another size</source>
        <translation>ein Bild anderer Größe</translation>
    </message>
    <message>
        <source>Not a view file Texelvue can read: %1</source>
        <translation>Keine Ansichtsdatei, die Texelvue lesen kann: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing or not a number</source>
        <translation>&quot;%1&quot; fehlt oder ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2</source>
        <translation>&quot;%1&quot; ist nicht %2</translation>
    </message>
    <message>
        <source>1, 2, 4, 8 or 16</source>
        <translation>1, 2, 4, 8 oder 16</translation>
    </message>
    <message>
        <source>&quot;truth&quot; is not &quot;blended&quot; or &quot;squares&quot;</source>
        <translation>&quot;truth&quot; ist nicht &quot;blended&quot; oder &quot;squares&quot;</translation>
    </message>
    <message>
        <source>The view asks for %1 &apos;%2&apos;, which this Texelvue does not have</source>
        <translation>Die Ansicht verlangt %1 &apos;%2&apos;, was dieses Texelvue nicht hat</translation>
    </message>
    <message>
        <source>Cannot save a view with a figure that is not finite</source>
        <translation>Eine Ansicht mit einer Zahl, die nicht endlich ist, kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Not a %1 file Texelvue can read: %2</source>
        <translation>Keine %1, die Texelvue lesen kann: %2</translation>
    </message>
    <message>
        <source>malformed JSON at byte %1 (%2)</source>
        <translation>fehlerhaftes JSON bei Byte %1 (%2)</translation>
    </message>
    <message>
        <source>the text is not a JSON object</source>
        <translation>der Text ist kein JSON-Objekt</translation>
    </message>
    <message>
        <source>&quot;format&quot; is not &quot;%1&quot;</source>
        <translation>&quot;format&quot; ist nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;version&quot; is missing or not a whole number from 1</source>
        <translation>&quot;version&quot; fehlt oder ist keine ganze Zahl ab 1</translation>
    </message>
    <message>
        <source>The %1 file is of format version %2, made by a newer Texelvue; this one reads versions up to %3</source>
        <translation>Die %1 hat die Formatversion %2, von einem neueren Texelvue geschrieben; dieses liest Versionen bis %3</translation>
    </message>
    <message>
        <source>view</source>
        <translation>Ansichtsdatei</translation>
    </message>
    <message>
        <source>&quot;window&quot; is missing or not an object</source>
        <translation>&quot;window&quot; fehlt oder ist kein Objekt</translation>
    </message>
    <message>
        <source>The view asks for the test pattern &apos;%1&apos;, which this Texelvue does not have</source>
        <translation>Die Ansicht verlangt das Testmuster &apos;%1&apos;, das dieses Texelvue nicht hat</translation>
    </message>
    <message>
        <source>&quot;texture&quot; is not a file name</source>
        <translation>&quot;texture&quot; ist kein Dateiname</translation>
    </message>
    <message>
        <source>the sampling mode</source>
        <translation>das Abtastverfahren</translation>
    </message>
    <message>
        <source>&quot;sampling&quot; is not a name</source>
        <translation>&quot;sampling&quot; ist kein Name</translation>
    </message>
    <message>
        <source>&quot;overlays&quot; is not a list</source>
        <translation>&quot;overlays&quot; ist keine Liste</translation>
    </message>
    <message>
        <source>&quot;overlays&quot; holds something other than &quot;overlay.&lt;name&gt;&quot;</source>
        <translation>&quot;overlays&quot; enthält etwas anderes als &quot;overlay.&lt;name&gt;&quot;</translation>
    </message>
    <message>
        <source>a whole number from 1 to 16</source>
        <translation>eine ganze Zahl von 1 bis 16</translation>
    </message>
    <message>
        <source>&quot;repeat&quot; is not true or false</source>
        <translation>&quot;repeat&quot; ist nicht true oder false</translation>
    </message>
    <message>
        <source>&quot;lodBias&quot; is not a number from -4 to 4 in steps of 0.25</source>
        <translation>&quot;lodBias&quot; ist keine Zahl von -4 bis 4 in Schritten von 0.25</translation>
    </message>
    <message>
        <source>&quot;linearLight&quot; is not true or false</source>
        <translation>&quot;linearLight&quot; ist nicht true oder false</translation>
    </message>
    <message>
        <source>the comparison mode</source>
        <translation>das Vergleichsverfahren</translation>
    </message>
    <message>
        <source>&quot;compare&quot; is not a name</source>
        <translation>&quot;compare&quot; ist kein Name</translation>
    </message>
    <message>
        <source>Not a path file Texelvue can read: %1</source>
        <translation>Keine Pfaddatei, die Texelvue lesen kann: %1</translation>
    </message>
    <message>
        <source>%1: &quot;view&quot; is missing or neither a file name nor an object</source>
        <translation>%1: &quot;view&quot; fehlt oder ist weder ein Dateiname noch ein Objekt</translation>
    </message>
    <message>
        <source>width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>keyframe %1</source>
        <translation>Schlüsselbild %1</translation>
    </message>
    <message>
        <source>%1: the window has no %2 (%3 = %4)</source>
        <translation>%1: das Fenster hat keine %2 (%3 = %4)</translation>
    </message>
    <message>
        <source>%1: the window&apos;s %2 %3 - %4 is beyond the range of a number</source>
        <translation>%1: die %2 des Fensters, %3 - %4, liegt außerhalb des Zahlenbereichs</translation>
    </message>
    <message>
        <source>keyframes %1 and %2: the window turns over between them (%3 - %4 from %5 to %6), and where it turns it has no %7</source>
        <translation>Schlüsselbilder %1 und %2: das Fenster kippt zwischen ihnen um (%3 - %4 von %5 bis %6), und wo es umkippt, hat es keine %7</translation>
    </message>
    <message>
        <source>Cannot save a path without keyframes</source>
        <translation>Ein Pfad ohne Schlüsselbilder kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot save the path: %1</source>
        <translation>Der Pfad kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Pfaddatei</translation>
    </message>
    <message>
        <source>%1 is not an object</source>
        <translation>%1 ist kein Objekt</translation>
    </message>
    <message>
        <source>%1: &quot;distance&quot; is not above 0</source>
        <translation>%1: &quot;distance&quot; ist nicht größer als 0</translation>
    </message>
    <message>
        <source>%1: &quot;seconds&quot; is missing or not a number from 0</source>
        <translation>%1: &quot;seconds&quot; fehlt oder ist keine Zahl ab 0</translation>
    </message>
    <message>
        <source>%1: its &quot;texture&quot; is not the first keyframe&apos;s (a path shows one texture)</source>
        <translation>%1: seine &quot;texture&quot; ist nicht die des ersten Schlüsselbilds (ein Pfad zeigt eine Textur)</translation>
    </message>
</context>
<context>
    <name>Gpu</name>
    <message>
        <source>EGL: no surfaceless platform (Mesa&apos;s EGL_MESA_platform_surfaceless is missing)</source>
        <translation>EGL: keine Plattform surfaceless (Mesas EGL_MESA_platform_surfaceless fehlt)</translation>
    </message>
    <message>
        <source>EGL: no eglGetPlatformDisplayEXT</source>
        <translation>EGL: kein eglGetPlatformDisplayEXT</translation>
    </message>
    <message>
        <source>EGL: the display cannot make a context without a surface</source>
        <translation>EGL: die Anzeige kann keinen Kontext ohne Oberfläche anlegen</translation>
    </message>
    <message>
        <source>the surfaceless display</source>
        <translation>die Anzeige ohne Oberfläche</translation>
    </message>
    <message>
        <source>an OpenGL ES 3.0 context</source>
        <translation>ein OpenGL-ES-3.0-Kontext</translation>
    </message>
    <message>
        <source>Qt: the OpenGL context is older than 3.3 (ES 3.0)</source>
        <translation>Qt: der OpenGL-Kontext ist älter als 3.3 (ES 3.0)</translation>
    </message>
    <message>
        <source>Qt: the OpenGL context cannot be made current on the offscreen surface</source>
        <translation>Qt: der OpenGL-Kontext kann auf der Offscreen-Oberfläche nicht aktuell gemacht werden</translation>
    </message>
    <message>
        <source>the program&apos;s set-up</source>
        <translation>die Einrichtung des Programms</translation>
    </message>
    <message>
        <source>the framebuffer object</source>
        <translation>das Framebuffer-Objekt</translation>
    </message>
    <message>
        <source>the texture&apos;s upload</source>
        <translation>das Hochladen der Textur</translation>
    </message>
    <message>
        <source>the filter&apos;s settings</source>
        <translation>die Einstellungen des Filters</translation>
    </message>
    <message>
        <source>the drawing</source>
        <translation>das Zeichnen</translation>
    </message>
    <message>
        <source>the reading back</source>
        <translation>das Zurücklesen</translation>
    </message>
    <message>
        <source>this driver has no anisotropic filtering (GL_EXT_texture_filter_anisotropic)</source>
        <translation>dieser Treiber hat keine anisotrope Filterung (GL_EXT_texture_filter_anisotropic)</translation>
    </message>
    <message>
        <source>Texelvue&apos;s pyramid has more levels than OpenGL&apos;s: use the driver&apos;s pyramid</source>
        <translation>Texelvues Pyramide hat mehr Stufen als die von OpenGL: nehmen Sie die Pyramide des Treibers</translation>
    </message>
    <message>
        <source>the coverage</source>
        <translation>die Abdeckung</translation>
    </message>
    <message>
        <source>the texels</source>
        <translation>die Texel</translation>
    </message>
    <message>
        <source>the filter&apos;s value</source>
        <translation>den Wert des Filters</translation>
    </message>
    <message>
        <source>No OpenGL context: %1</source>
        <translation>Kein OpenGL-Kontext: %1</translation>
    </message>
    <message>
        <source>EGL: %1 failed (%2)</source>
        <translation>EGL: %1 schlug fehl (%2)</translation>
    </message>
    <message>
        <source>Qt: the platform &apos;%1&apos; gives no OpenGL context</source>
        <translation>Qt: die Plattform &apos;%1&apos; gibt keinen OpenGL-Kontext</translation>
    </message>
    <message>
        <source>OpenGL: %1</source>
        <translation>OpenGL: %1</translation>
    </message>
    <message>
        <source>a shader does not compile: %1</source>
        <translation>ein Shader lässt sich nicht übersetzen: %1</translation>
    </message>
    <message>
        <source>the shaders do not link: %1</source>
        <translation>die Shader lassen sich nicht binden: %1</translation>
    </message>
    <message>
        <source>a picture of %1 x %2 pixels is beyond this driver&apos;s %3 a side</source>
        <translation>ein Bild von %1 x %2 Pixeln übersteigt die %3 je Seite dieses Treibers</translation>
    </message>
    <message>
        <source>a texture of %1 x %2 texels is beyond this driver&apos;s %3 a side</source>
        <translation>eine Textur von %1 x %2 Texeln übersteigt die %3 je Seite dieses Treibers</translation>
    </message>
    <message>
        <source>the framebuffer object is incomplete (%1)</source>
        <translation>das Framebuffer-Objekt ist unvollständig (%1)</translation>
    </message>
    <message>
        <source>the context has no %1</source>
        <translation>der Kontext hat kein %1</translation>
    </message>
    <message>
        <source>%1 failed (error %2)</source>
        <translation>%1 schlug fehl (Fehler %2)</translation>
    </message>
    <message>
        <source>Texelvue&apos;s pyramid of a %1 x %2 texture has a level of %3 x %4 texels where OpenGL&apos;s has %5 x %6 (OpenGL halves rounding down): use the driver&apos;s pyramid</source>
        <translation>Texelvues Pyramide einer Textur von %1 x %2 hat eine Stufe von %3 x %4 Texeln, wo die von OpenGL %5 x %6 hat (OpenGL halbiert abgerundet): nehmen Sie die Pyramide des Treibers</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL zeichnet %1, nicht %2</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>InspectedShapes</name>
    <message>
        <source>Pixel&apos;s area on the texture</source>
        <translation>Fläche des Pixels auf der Textur</translation>
    </message>
    <message>
        <source>EWA&apos;s ellipse and axes</source>
        <translation>Ellipse und Achsen von EWA</translation>
    </message>
    <message>
        <source>Read: %1</source>
        <translation>Gelesen: %1</translation>
    </message>
    <message>
        <source>Footprint parallelogram</source>
        <translation>Footprint-Parallelogramm</translation>
    </message>
</context>
<context>
    <name>LabOverlays</name>
    <message>
        <source>Mean error: %1 of 255 (largest %2) over the %3 pixels
that the %4 covers in either picture</source>
        <translation>Mittlerer Fehler: %1 von 255 (größter %2) über die %3 Pixel,
die %4 in einem der beiden Bilder bedeckt</translation>
    </message>
    <message>
        <source>tiled plane</source>
        <translation>die gekachelte Ebene</translation>
    </message>
    <message>
        <source>square</source>
        <translation>das Quadrat</translation>
    </message>
    <message>
        <source>
Mean error left: %1, right: %2</source>
        <translation>
Mittlerer Fehler links: %1, rechts: %2</translation>
    </message>
    <message>
        <source>Error of %1 against the ground truth, %2:
%3
averaged over each pixel (%4×%4 samples%5)
%6
Error: a pixel&apos;s largest channel difference</source>
        <translation>Fehler von %1 gegenüber der Referenz, %2:
%3
über jedes Pixel gemittelt (%4×%4 Abtastwerte%5)
%6
Fehler: die größte Kanaldifferenz eines Pixels</translation>
    </message>
    <message>
        <source>the texture blended bilinearly between texel centres</source>
        <translation>die Textur bilinear zwischen den Texelmitten überblendet</translation>
    </message>
    <message>
        <source>the texture as little squares of constant colour</source>
        <translation>die Textur als kleine Quadrate konstanter Farbe</translation>
    </message>
    <message>
        <source>, in linear light</source>
        <translation>, in linearem Licht</translation>
    </message>
    <message>
        <source>no picture covers the square here</source>
        <translation>hier bedeckt kein Bild das Quadrat</translation>
    </message>
    <message>
        <source>Mip levels (%1, cap %2)</source>
        <translation>Mip-Stufen (%1, Grenze %2)</translation>
    </message>
    <message>
        <source>Mip levels (trilinear)</source>
        <translation>Mip-Stufen (trilinear)</translation>
    </message>
    <message>
        <source>, LOD bias %1</source>
        <translation>, LOD-Verschiebung %1</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, lineares Licht</translation>
    </message>
    <message>
        <source>Level %1+</source>
        <translation>Stufe %1+</translation>
    </message>
    <message>
        <source>Level %1: %2×%3</source>
        <translation>Stufe %1: %2×%3</translation>
    </message>
    <message>
        <source>no picture covers the plane here</source>
        <translation>hier bedeckt kein Bild die Ebene</translation>
    </message>
    <message>
        <source>, repeat</source>
        <translation>, wiederholt</translation>
    </message>
    <message>
        <source>
Tint: the finer of the two levels read,
shaded from dark to light texels</source>
        <translation>
Tönung: die feinere der beiden gelesenen Stufen,
von dunklen bis zu hellen Texeln schattiert</translation>
    </message>
    <message>
        <source>: mean error %1</source>
        <translation>: mittlerer Fehler %1</translation>
    </message>
</context>
<context>
    <name>PictureFiles</name>
    <message>
        <source>Cannot write file %1: it is the texture in use</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: Sie ist die verwendete Textur</translation>
    </message>
    <message>
        <source>Pictures are saved as .png or .bmp, not &apos;%1&apos;</source>
        <translation>Bilder werden als .png oder .bmp gespeichert, nicht als &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Cannot write file %1: there is no picture</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: Es gibt kein Bild</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>das Bild kann nicht kodiert werden</translation>
    </message>
    <message>
        <source>There is no picture to save yet</source>
        <translation>Es gibt noch kein Bild zum Speichern</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>BMP image (*.bmp)</source>
        <translation>BMP-Bild (*.bmp)</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Soll sie ersetzt werden?</translation>
    </message>
</context>
<context>
    <name>RenderTool</name>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the view file names no texture; give one with --texture or --pattern</source>
        <translation>die Ansichtsdatei nennt keine Textur; geben Sie eine mit --texture oder --pattern an</translation>
    </message>
    <message>
        <source>the path&apos;s keyframes name no texture; give one with --texture or --pattern</source>
        <translation>die Schlüsselbilder des Pfads nennen keine Textur; geben Sie eine mit --texture oder --pattern an</translation>
    </message>
    <message>
        <source>the texture is empty: the view is all white</source>
        <translation>die Textur ist leer: die Ansicht ist ganz weiß</translation>
    </message>
    <message>
        <source>sizes differ: the render is %1x%2, the reference %3x%4</source>
        <translation>die Größen unterscheiden sich: das Bild ist %1x%2, die Referenz %3x%4</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Weitere Informationen mit &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>not a number: &apos;%1&apos;</source>
        <translation>keine Zahl: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a size WIDTHxHEIGHT from 1x1 to %1x%1: &apos;%2&apos;</source>
        <translation>keine Größe BREITExHÖHE von 1x1 bis %1x%1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a whole number from %1 to %2: &apos;%3&apos;</source>
        <translation>keine ganze Zahl von %1 bis %2: &apos;%3&apos;</translation>
    </message>
    <message>
        <source>missing (the texture file or --pattern is required unless --view names one)</source>
        <translation>fehlt (die Texturdatei oder --pattern ist nötig, außer wenn --view eine nennt)</translation>
    </message>
    <message>
        <source>the file name must end in .png or .bmp: &apos;%1&apos;</source>
        <translation>der Dateiname muss auf .png oder .bmp enden: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>needs --compare</source>
        <translation>braucht --compare</translation>
    </message>
    <message>
        <source>not with --max-aniso (both give the max anisotropy)</source>
        <translation>nicht mit --max-aniso (beide geben die maximale Anisotropie an)</translation>
    </message>
    <message>
        <source>needs --sampling %1</source>
        <translation>braucht --sampling %1</translation>
    </message>
    <message>
        <source>empty file name</source>
        <translation>leerer Dateiname</translation>
    </message>
    <message>
        <source>the max anisotropy is 1, 2, 4, 8 or 16: &apos;%1&apos;</source>
        <translation>die maximale Anisotropie ist 1, 2, 4, 8 oder 16: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a test pattern NAME[:SIZE] (%1; SIZE a power of two from %2 to %3): &apos;%4&apos;</source>
        <translation>kein Testmuster NAME[:GRÖSSE] (%1; GRÖSSE eine Zweierpotenz von %2 bis %3): &apos;%4&apos;</translation>
    </message>
    <message>
        <source>not a sampling mode (%1): &apos;%2&apos;</source>
        <translation>kein Abtastverfahren (%1): &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a bias from -4 to 4 in steps of 0.25: &apos;%1&apos;</source>
        <translation>keine Verschiebung von -4 bis 4 in Schritten von 0.25: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a ground truth (blended or squares): &apos;%1&apos;</source>
        <translation>keine Referenz (blended oder squares): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected argument (options start with --)</source>
        <translation>unerwartetes Argument (Optionen beginnen mit --)</translation>
    </message>
    <message>
        <source>unknown option</source>
        <translation>unbekannte Option</translation>
    </message>
    <message>
        <source>given twice</source>
        <translation>doppelt angegeben</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>nimmt keinen Wert</translation>
    </message>
    <message>
        <source>missing value</source>
        <translation>Wert fehlt</translation>
    </message>
    <message>
        <source>not with --texture: the texture is one or the other</source>
        <translation>nicht mit --texture: die Textur ist das eine oder das andere</translation>
    </message>
    <message>
        <source>not with --path (the keyframes set the view)</source>
        <translation>nicht mit --path (die Schlüsselbilder bestimmen die Ansicht)</translation>
    </message>
    <message>
        <source>needs --frames or --video</source>
        <translation>braucht --frames oder --video</translation>
    </message>
    <message>
        <source>needs --path</source>
        <translation>braucht --path</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>noch %1 s</translation>
    </message>
    <message>
        <source>%1 frames of %2x%3 at %4 fps, %5 s</source>
        <translation>%1 Bilder zu %2x%3 bei %4 Bildern/s, %5 s</translation>
    </message>
    <message>
        <source>Mean error: %1 (largest %2) against %3, %4x%4 samples%5, over %6 pixels the %7 covers</source>
        <translation>Mittlerer Fehler: %1 (größter %2) gegenüber %3, %4x%4 Abtastwerte%5, über %6 Pixel, die %7 bedeckt</translation>
    </message>
    <message>
        <source> in linear light</source>
        <translation> in linearem Licht</translation>
    </message>
    <message>
        <source>plane</source>
        <translation>die Ebene</translation>
    </message>
    <message>
        <source>square</source>
        <translation>das Quadrat</translation>
    </message>
    <message>
        <source>%1 differing pixels of %2</source>
        <translation>%1 abweichende Pixel von %2</translation>
    </message>
    <message>
        <source>Against the definition of %1: %2 of %3 covered pixels the same (%4 %), mean difference %5 (largest %6)</source>
        <translation>Gegenüber der Definition von %1: %2 von %3 bedeckten Pixeln gleich (%4 %), mittlere Differenz %5 (größte %6)</translation>
    </message>
    <message>
        <source>Within what OpenGL and Vulkan allow for %1: %2 exact, %3 allowed, %4 outside of %5 pixels</source>
        <translation>Innerhalb dessen, was OpenGL und Vulkan für %1 erlauben: %2 exakt, %3 erlaubt, %4 außerhalb von %5 Pixeln</translation>
    </message>
    <message>
        <source> (breaking %1: %2, %3: %4, %5: %6)</source>
        <translation> (verletzt %1: %2, %3: %4, %5: %6)</translation>
    </message>
    <message>
        <source>needs --gpu</source>
        <translation>braucht --gpu</translation>
    </message>
    <message>
        <source>needs --compare or --gpu (the picture it judges)</source>
        <translation>braucht --compare oder --gpu (das Bild, das es beurteilt)</translation>
    </message>
    <message>
        <source>needs --allow gl</source>
        <translation>braucht --allow gl</translation>
    </message>
    <message>
        <source>OpenGL&apos;s bounds are for %1, not %2</source>
        <translation>die Grenzen von OpenGL gelten für %1, nicht für %2</translation>
    </message>
    <message>
        <source>not with --gpu (its heat map is against the definition of the same mode)</source>
        <translation>nicht mit --gpu (seine Heatmap ist gegenüber der Definition desselben Verfahrens)</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL zeichnet %1, nicht %2</translation>
    </message>
    <message>
        <source>not a pyramid (driver or texelvue): &apos;%1&apos;</source>
        <translation>keine Pyramide (driver oder texelvue): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a set of bounds (gl): &apos;%1&apos;</source>
        <translation>keine Menge von Grenzen (gl): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>missing (required unless --compare, --heatmap, --split or --error-table is given)</source>
        <translation>fehlt (nötig, außer wenn --compare, --heatmap, --split oder --error-table angegeben ist)</translation>
    </message>
    <message>
        <source>needs --output, and not --compare, --heatmap or --error-table (it writes the figure)</source>
        <translation>braucht --output, und nicht --compare, --heatmap oder --error-table (es schreibt die Abbildung)</translation>
    </message>
    <message>
        <source>not with --output, --compare or --heatmap (it prints the table alone)</source>
        <translation>nicht mit --output, --compare oder --heatmap (es gibt nur die Tabelle aus)</translation>
    </message>
    <message>
        <source>needs --heatmap or --error-table</source>
        <translation>braucht --heatmap oder --error-table</translation>
    </message>
    <message>
        <source>Usage: texelvue-render --texture FILE --output FILE [options]
       texelvue-render --pattern NAME[:SIZE] --output FILE [options]
       texelvue-render --view FILE --output FILE [options]
       texelvue-render --texture FILE --compare REFERENCE [--tolerance N] [--diff FILE] [options]
       texelvue-render --texture FILE --heatmap FILE [options]
       texelvue-render --texture FILE --gpu [--output FILE] [--heatmap FILE]
                       [--split FILE] [options]
       texelvue-render --texture FILE --compare PICTURE --allow gl
                       [--verdict FILE] [options]
       texelvue-render --texture FILE --error-table markdown|csv [options]
       texelvue-render --texture FILE --grid MODE,MODE[,MODE[,MODE]] --output FILE [options]
       texelvue-render --view FILE --labels --output FILE [--size WxH] [options]
       texelvue-render --path FILE --frames DIR [--fps N] [--size WxH [--fit]] [--labels] [--quiet]
       texelvue-render --path FILE --video FILE [--fps N] [--size WxH [--fit]] [--labels] [--quiet]

Renders Texelvue&apos;s view of the textured square without a window, exactly as
the program&apos;s Start button does, and writes it to a picture file or compares
it with a reference picture pixel by pixel.

  --texture FILE      the texture, read as the program reads it (any picture
                      format Qt reads, chosen by the extension; same messages)
  --pattern NAME[:SIZE]
                      a test pattern as the texture instead of a file:
                      checker-1, checker-2, checker-4 or checker-8 (cells of
                      1, 2, 4 or 8 texels), star (a Siemens star of 30
                      spokes), grid (one-texel lines every 16 texels) or
                      stripes (rising to one texel wide), SIZE x SIZE texels,
                      a power of two from 64 to 4096 (default 256); each
                      defined to the texel in docs/definitions.md
  --output FILE       the rendered view; .png or .bmp (the extension decides).
                      Written completely or not at all.
  --alpha DEG         horizontal view angle, degrees (default 30)
  --beta DEG          vertical view angle, degrees (default 25)
  --distance D        distance of the eye from the origin (default 50)
  --x1 X, --x2 X      the window&apos;s x bounds on the screen plane (-0.1, 0.1)
  --y1 Y              the window&apos;s first y bound (-0.1)
  --y2 Y              the window&apos;s second y bound; by default derived as the
                      panel derives it, (x2 - x1) * H / W + y1, with the exact
                      value (the panel shows it rounded to two decimals)
  --size WxH          the view image&apos;s size in pixels (default 600x600, at
                      most 16384 a side)
  --sampling NAME     how a pixel takes its colour from the texture: nearest
                      (the default, the program&apos;s own pass), bilinear, mipmap,
                      anisotropic, supersampled, affine, forward or ewa (the
                      elliptical weighted average), each defined to the pixel
                      in docs/definitions.md
  --samples K         with supersampled: K x K samples a pixel, 1 to 16
                      (default 4; 16 is the squares ground truth)
  --lod-bias B        with mipmap, anisotropic or ewa: levels added to the
                      level of detail, -4 to 4 in steps of 0.25 (default 0;
                      positive blurs, negative sharpens)
  --max-aniso N       with anisotropic or ewa: the max anisotropy, 1, 2, 4,
                      8 or 16 (default 16): the most probes anisotropic takes
                      (as many as the footprint needs, up to N), the largest
                      ratio of the axes of EWA&apos;s footprint ellipse
  --aniso N           the same as --max-aniso N
  --linear-light      average in linear light: the texels taken as sRGB,
                      decoded before every average (the mipmap pyramid&apos;s
                      too) and encoded after it; with --heatmap the ground
                      truth as well. Nearest, affine and forward copy one
                      texel and are unchanged
  --repeat            repeat the texture over the whole plane, in every mode
                      (and in the heat map&apos;s ground truth): an endless tiled
                      plane to the horizon instead of the square alone
  --heatmap FILE      write the error of the chosen mode against the ground
                      truth as a heat map, .png or .bmp, and print the mean
                      error: each pixel&apos;s largest channel difference, black 0,
                      blue 16, red 32, yellow 64 and more
  --truth NAME        with --heatmap: the ground truth, the texture averaged
                      over each pixel by 16 x 16 samples, each reading it
                      blended (the default: bilinear between texel centres,
                      the surface the filters reconstruct) or squares (the
                      texel under the sample, each texel a square of constant
                      colour: supersampled 16 x 16)
  --error-table FORMAT
                      print every sampling mode&apos;s error against the ground
                      truth (--truth) for the view, as the heat map works it
                      out, each mode with the options given (--samples,
                      --max-aniso, --lod-bias, --linear-light, --repeat): its
                      mean and largest error and the pixels covered, as a
                      Markdown table (markdown) or CSV (csv), on all cores
                      with the progress bar; alone (not with --output,
                      --compare or --heatmap)
  --grid LIST         a grid of modes: 2, 3 or 4 modes (1 x 2, 1 x 3 or 2 x 2
                      panes), such as nearest,mipmap,anisotropic:16,ewa;
                      MODE:N gives the mode&apos;s max anisotropy or its samples;
                      each pane the view rendered at its size (W / columns x
                      H / rows) with its y bounds fitted as --fit fits them,
                      in reading order; not with --sampling, --heatmap or
                      --error-table
  --fit               keep the window centred for a size of another aspect:
                      the y bounds become (x2 - x1) * H / W high, centred on
                      (y1 + y2) / 2 (y2 given, or y1 + x2 - x1)
  --view FILE         a view saved by the program (Save view...): its angles,
                      distance, window and texture (relative to the view
                      file&apos;s folder, or its test pattern), sampling mode,
                      samples, LOD bias, max anisotropy, linear light,
                      repeat and ground truth; options
                      given as well win over the file&apos;s (--texture or
                      --pattern over its texture). Its overlays and
                      comparison split are not drawn
  --path FILE         a path saved by the program (Save... in the path dialog):
                      its keyframes&apos; views and the seconds between them; every
                      frame is the view at its time, rendered as --view renders
                      a view file (the interpolation is in docs/definitions.md)
  --texture FILE      with --path (or --pattern): the texture of every frame,
                      in place of the keyframes&apos;
  --frames DIR        with --path: write the frames as DIR/000000.png,
                      DIR/000001.png, ...; DIR is made, or must be empty
  --video FILE        with --path: write the frames as a video file,
                      @VIDEO@; written completely or not at all;
                      (width + 128) x (height + 128) under 2^28 (16384x16128
                      at most, 16254x16254 square)
  --fps N             with --path: frames a second, 1 to 120 (default 30)
  --labels            with --output: the figure as the program&apos;s Save figure...
                      makes it at the size: the view&apos;s sampling picture (a view
                      file&apos;s split with the divider at the middle, its mip
                      levels or heat map, or --grid) with its labels, the
                      window&apos;s y bounds fitted to the size;
                      with --path: every frame as the program&apos;s Export video
                      draws it: the keyframe&apos;s sampling picture (its
                      comparison split, divider at the middle, its mip
                      levels or heat map) with the labels the view window
                      draws over it (mode names, divider, captions, legends),
                      scaled for the size; the same bytes as the program&apos;s
                      frames of a view of that size
  --compare REFERENCE render, then print the number of pixels that differ from
                      the reference picture (read like a texture); a picture
                      of another size differs in every pixel
  --tolerance N       with --compare: a pixel differs only when one of its
                      channels differs by more than N (0 to 255, default 0)
  --diff FILE         with --compare: a picture of the render in grey with the
                      differing pixels in red; .png or .bmp
  --gpu               draw the view through the machine&apos;s OpenGL instead (EGL
                      on Mesa&apos;s surfaceless platform, no display needed):
                      nearest, bilinear, mipmap or anisotropic as OpenGL&apos;s
                      own GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR and
                      GL_TEXTURE_MAX_ANISOTROPY filter them, sampled at the
                      same points as the definitions; --output, --compare
                      and --diff then take OpenGL&apos;s picture, and --heatmap
                      shows it against the definition&apos;s picture of the same
                      mode (not against a ground truth). Prints the renderer
                      and version the driver reports; exit status 1 where no
                      OpenGL context can be made
  --gpu-pyramid NAME  with --gpu, for mipmap and anisotropic: the pyramid
                      OpenGL reads, driver (the default: glGenerateMipmap)
                      or texelvue (Texelvue&apos;s own, uploaded level by level;
                      for textures whose sides halve evenly down to 1)
  --split FILE        with --gpu: the definition&apos;s picture left of the middle
                      column and OpenGL&apos;s from it on, .png or .bmp
  --allow gl          with --compare (or --gpu alone: OpenGL&apos;s own picture):
                      judge every pixel against what OpenGL 4.6 and Vulkan
                      permit for the filter (nearest, bilinear, mipmap or
                      anisotropic) instead of byte for byte: exact (the
                      definition&apos;s bytes), allowed (within the bounds in
                      docs/definitions.md) or outside; prints the counts and
                      exits 1 when a pixel is outside
  --verdict FILE      with --allow: the verdict picture, .png or .bmp: exact
                      pixels as the definition draws them, allowed ones light
                      blue, outside ones red
  --threads N         the threads that share a render, 1 to 256 (default: the
                      whole number in the environment variable
                      TEXELVUE_THREADS, else one a core); every count draws
                      the same bytes
  --quiet             no progress bar (one is shown on standard error, when
                      that is a terminal, for a render longer than a second)
  --help, -h          this text
  --version           the program&apos;s name and version

Numbers are written as the panel reads well-formed ones: leading blanks, an
optional sign, digits with at most one point, an optional exponent (&quot;-0.1&quot;,
&quot;.5&quot;, &quot;1e-2&quot;). An option&apos;s value may follow it or an &quot;=&quot; (&quot;--x1=-0.2&quot;).

Ctrl+C (SIGINT), SIGTERM, SIGHUP and SIGQUIT stop the render at once; no file
is written (with --frames, no frame; with --video, no video). A signal that
the tool was started ignoring (nohup&apos;s SIGHUP) stays ignored.

Exit status: 0 done (with --compare: no pixel differs; with --allow gl: none
is outside); 1 with --compare: some pixels differ (with --allow gl: some are
outside), with --gpu: no OpenGL context can be made, or the texture, the
reference or the render failed, or the output could not be written (the
message on standard error); 2 a usage error:
an unknown option, a missing or malformed value (a number beyond a double:
&quot;Floating point overflow&quot;) or a missing required option; 128 + the signal&apos;s
number when a signal stopped it: 130 Ctrl+C, 143 SIGTERM, 129 SIGHUP, 131
SIGQUIT.
</source>
        <translation>Aufruf: texelvue-render --texture DATEI --output DATEI [Optionen]
        texelvue-render --pattern NAME[:GRÖSSE] --output DATEI [Optionen]
        texelvue-render --view DATEI --output DATEI [Optionen]
        texelvue-render --texture DATEI --compare REFERENZ [--tolerance N] [--diff DATEI] [Optionen]
        texelvue-render --texture DATEI --heatmap DATEI [Optionen]
        texelvue-render --texture DATEI --gpu [--output DATEI] [--heatmap DATEI]
                        [--split DATEI] [Optionen]
        texelvue-render --texture DATEI --compare BILD --allow gl
                        [--verdict DATEI] [Optionen]
        texelvue-render --texture DATEI --error-table markdown|csv [Optionen]
        texelvue-render --texture DATEI --grid VERFAHREN,VERFAHREN[,VERFAHREN[,VERFAHREN]]
                        --output DATEI [Optionen]
        texelvue-render --view DATEI --labels --output DATEI [--size BxH] [Optionen]
        texelvue-render --path DATEI --frames ORDNER [--fps N] [--size BxH [--fit]] [--labels] [--quiet]
        texelvue-render --path DATEI --video DATEI [--fps N] [--size BxH [--fit]] [--labels] [--quiet]

Zeichnet Texelvues Ansicht des texturierten Quadrats ohne Fenster, genau wie
die Schaltfläche Start des Programms, und schreibt sie in eine Bilddatei oder
vergleicht sie Pixel für Pixel mit einem Referenzbild.

  --texture DATEI     die Textur, gelesen wie das Programm sie liest (jedes
                      Bildformat, das Qt liest, nach der Endung gewählt;
                      dieselben Meldungen)
  --pattern NAME[:GRÖSSE]
                      ein Testmuster als Textur statt einer Datei:
                      checker-1, checker-2, checker-4 oder checker-8 (Felder
                      von 1, 2, 4 oder 8 Texeln), star (ein Siemensstern mit
                      30 Speichen), grid (Linien von einem Texel alle 16
                      Texel) oder stripes (bis auf ein Texel Breite
                      ansteigend), GRÖSSE x GRÖSSE Texel, eine Zweierpotenz
                      von 64 bis 4096 (Standard 256); jedes Texel ist in
                      docs/definitions.md festgelegt
  --output DATEI      die gezeichnete Ansicht; .png oder .bmp (die Endung
                      entscheidet). Ganz oder gar nicht geschrieben.
  --alpha GRAD        horizontaler Blickwinkel in Grad (Standard 30)
  --beta GRAD         vertikaler Blickwinkel in Grad (Standard 25)
  --distance D        Abstand des Auges vom Ursprung (Standard 50)
  --x1 X, --x2 X      die x-Grenzen des Fensters auf der Bildschirmebene
                      (-0.1, 0.1)
  --y1 Y              die erste y-Grenze des Fensters (-0.1)
  --y2 Y              die zweite y-Grenze des Fensters; ohne Angabe so
                      abgeleitet wie in der Steuerung, (x2 - x1) * H / B + y1,
                      mit dem genauen Wert (die Steuerung zeigt ihn auf zwei
                      Nachkommastellen gerundet)
  --size BxH          die Größe des Ansichtsbilds in Pixeln (Standard
                      600x600, höchstens 16384 je Seite)
  --sampling NAME     wie ein Pixel seine Farbe aus der Textur nimmt: nearest
                      (der Standard, der eigene Durchlauf des Programms),
                      bilinear, mipmap, anisotropic, supersampled, affine,
                      forward oder ewa (das elliptisch gewichtete Mittel),
                      jedes in docs/definitions.md pixelgenau festgelegt
  --samples K         mit supersampled: K x K Abtastwerte je Pixel, 1 bis 16
                      (Standard 4; 16 ist die Referenz squares)
  --lod-bias B        mit mipmap, anisotropic oder ewa: Stufen, die zur
                      Detailstufe addiert werden, -4 bis 4 in Schritten von
                      0.25 (Standard 0; positiv macht unschärfer, negativ
                      schärfer)
  --max-aniso N       mit anisotropic oder ewa: die maximale Anisotropie, 1,
                      2, 4, 8 oder 16 (Standard 16): die meisten Proben, die
                      anisotropic nimmt (so viele, wie der Footprint braucht,
                      bis zu N), das größte Achsenverhältnis der
                      Footprint-Ellipse von EWA
  --aniso N           dasselbe wie --max-aniso N
  --linear-light      in linearem Licht mitteln: die Texel als sRGB
                      genommen, vor jeder Mittelung dekodiert (auch in der
                      Mipmap-Pyramide) und danach kodiert; mit --heatmap auch
                      die Referenz. Nearest, affine und forward kopieren ein
                      Texel und bleiben unverändert
  --repeat            die Textur über die ganze Ebene wiederholen, in jedem
                      Verfahren (und in der Referenz der Heatmap): eine
                      endlose gekachelte Ebene bis zum Horizont statt des
                      Quadrats allein
  --heatmap DATEI     den Fehler des gewählten Verfahrens gegenüber der
                      Referenz als Heatmap schreiben, .png oder .bmp, und den
                      mittleren Fehler ausgeben: die größte Kanaldifferenz
                      jedes Pixels, schwarz 0, blau 16, rot 32, gelb 64 und
                      mehr
  --truth NAME        mit --heatmap: die Referenz, die Textur über jedes Pixel
                      mit 16 x 16 Abtastwerten gemittelt, jeder davon
                      überblendet gelesen (blended, der Standard: bilinear
                      zwischen den Texelmitten, die Fläche, die die Filter
                      rekonstruieren) oder squares (das Texel unter dem
                      Abtastwert, jedes Texel ein Quadrat konstanter Farbe:
                      supersampled 16 x 16)
  --error-table FORMAT
                      den Fehler jedes Abtastverfahrens gegenüber der
                      Referenz (--truth) für die Ansicht ausgeben, wie die
                      Heatmap ihn ermittelt, jedes Verfahren mit den
                      angegebenen Optionen (--samples, --max-aniso,
                      --lod-bias, --linear-light, --repeat): seinen mittleren
                      und größten Fehler und die bedeckten Pixel, als
                      Markdown-Tabelle (markdown) oder CSV (csv), auf allen
                      Kernen mit dem Fortschrittsbalken; allein (nicht mit
                      --output, --compare oder --heatmap)
  --grid LISTE        ein Raster von Verfahren: 2, 3 oder 4 Verfahren (1 x 2,
                      1 x 3 oder 2 x 2 Felder), etwa
                      nearest,mipmap,anisotropic:16,ewa; VERFAHREN:N gibt die
                      maximale Anisotropie oder die Abtastwerte des
                      Verfahrens an; jedes Feld die Ansicht, in seiner Größe
                      gezeichnet (B / Spalten x H / Zeilen), ihre y-Grenzen
                      so angepasst, wie --fit sie anpasst, in Leserichtung;
                      nicht mit --sampling, --heatmap oder --error-table
  --fit               das Fenster für eine Größe anderen Seitenverhältnisses
                      zentriert halten: die y-Grenzen werden
                      (x2 - x1) * H / B hoch, um (y1 + y2) / 2 zentriert (y2
                      angegeben, oder y1 + x2 - x1)
  --view DATEI        eine vom Programm gespeicherte Ansicht (Ansicht
                      speichern ...): ihre Winkel, ihr Abstand, ihr Fenster und
                      ihre Textur (relativ zum Ordner der Ansichtsdatei, oder
                      ihr Testmuster), Abtastverfahren, Abtastwerte,
                      LOD-Verschiebung, maximale Anisotropie, lineares Licht,
                      Wiederholung und Referenz; ebenfalls angegebene Optionen
                      gehen denen der Datei vor (--texture oder --pattern
                      ihrer Textur). Ihre Einblendungen und ihre geteilte
                      Vergleichsansicht werden nicht gezeichnet
  --path DATEI        ein vom Programm gespeicherter Pfad (Speichern ... im
                      Pfaddialog): die Ansichten seiner Schlüsselbilder und
                      die Sekunden dazwischen; jedes Bild ist die Ansicht zu
                      seiner Zeit, gezeichnet wie --view eine Ansichtsdatei
                      zeichnet (die Interpolation steht in
                      docs/definitions.md)
  --texture DATEI     mit --path (oder --pattern): die Textur jedes Bilds,
                      anstelle der der Schlüsselbilder
  --frames ORDNER     mit --path: die Bilder als ORDNER/000000.png,
                      ORDNER/000001.png, ... schreiben; ORDNER wird angelegt
                      oder muss leer sein
  --video DATEI       mit --path: die Bilder als Videodatei schreiben,
                      @VIDEO@; ganz oder gar nicht geschrieben;
                      (Breite + 128) x (Höhe + 128) unter 2^28 (höchstens
                      16384x16128, quadratisch 16254x16254)
  --fps N             mit --path: Bilder je Sekunde, 1 bis 120 (Standard 30)
  --labels            mit --output: die Abbildung, wie Abbildung speichern ...
                      des Programms sie in der Größe anlegt: das Abtastbild
                      der Ansicht (die geteilte Ansicht einer Ansichtsdatei
                      mit dem Teiler in der Mitte, ihre Mip-Stufen oder ihre
                      Heatmap, oder --grid) mit seinen Beschriftungen, die
                      y-Grenzen des Fensters an die Größe angepasst;
                      mit --path: jedes Bild so, wie Video exportieren des
                      Programms es zeichnet: das Abtastbild des
                      Schlüsselbilds (seine geteilte Vergleichsansicht, der
                      Teiler in der Mitte, seine Mip-Stufen oder seine
                      Heatmap) mit den Beschriftungen, die das
                      Ansichtsfenster darüber zeichnet (Namen der Verfahren,
                      Teiler, Bildtexte, Legenden), für die Größe skaliert;
                      dieselben Bytes wie die Bilder des Programms von einer
                      Ansicht dieser Größe
  --compare REFERENZ  zeichnen, dann die Zahl der Pixel ausgeben, die vom
                      Referenzbild abweichen (gelesen wie eine Textur); ein
                      Bild anderer Größe weicht in jedem Pixel ab
  --tolerance N       mit --compare: ein Pixel weicht nur ab, wenn einer
                      seiner Kanäle um mehr als N abweicht (0 bis 255,
                      Standard 0)
  --diff DATEI        mit --compare: ein Bild der Ansicht in Grau mit den
                      abweichenden Pixeln in Rot; .png oder .bmp
  --gpu               die Ansicht stattdessen mit dem OpenGL der Maschine
                      zeichnen (EGL auf Mesas Plattform surfaceless, keine
                      Anzeige nötig): nearest, bilinear, mipmap oder anisotropic
                      so, wie OpenGLs eigene Filter GL_NEAREST, GL_LINEAR,
                      GL_LINEAR_MIPMAP_LINEAR und GL_TEXTURE_MAX_ANISOTROPY sie
                      filtern, an denselben Punkten abgetastet wie die
                      Definitionen; --output, --compare und --diff nehmen dann
                      OpenGLs Bild, und --heatmap zeigt es gegenüber dem Bild
                      der Definition desselben Verfahrens (nicht gegenüber einer
                      Referenz). Gibt den Renderer und die Version aus, die der
                      Treiber meldet; Rückgabewert 1, wo sich kein
                      OpenGL-Kontext anlegen lässt
  --gpu-pyramid NAME  mit --gpu, für mipmap und anisotropic: die Pyramide, die
                      OpenGL liest, driver (der Standard: glGenerateMipmap) oder
                      texelvue (Texelvues eigene, Stufe für Stufe hochgeladen;
                      für Texturen, deren Seiten sich glatt bis auf 1 halbieren)
  --split DATEI       mit --gpu: das Bild der Definition links der mittleren
                      Spalte und OpenGLs Bild ab ihr, .png oder .bmp
  --allow gl          mit --compare (oder --gpu allein: OpenGLs eigenes Bild):
                      jedes Pixel an dem messen, was OpenGL 4.6 und Vulkan dem
                      Filter erlauben (nearest, bilinear, mipmap oder
                      anisotropic), statt Byte für Byte: exakt (die Bytes der
                      Definition), erlaubt (innerhalb der Grenzen in
                      docs/definitions.md) oder außerhalb; gibt die Zahlen aus
                      und endet mit 1, wenn ein Pixel außerhalb liegt
  --verdict DATEI     mit --allow: das Urteilsbild, .png oder .bmp: exakte Pixel
                      so, wie die Definition sie zeichnet, erlaubte hellblau,
                      solche außerhalb rot
  --threads N         die Threads, die sich ein Bild teilen, 1 bis 256
                      (Standard: die ganze Zahl in der Umgebungsvariablen
                      TEXELVUE_THREADS, sonst einer je Kern); jede Anzahl
                      zeichnet dieselben Bytes
  --quiet             kein Fortschrittsbalken (einer wird auf der
                      Standardfehlerausgabe gezeigt, wenn sie ein Terminal
                      ist, für ein Bild, das länger als eine Sekunde dauert)
  --help, -h          dieser Text
  --version           Name und Version des Programms

Zahlen werden so geschrieben, wie die Steuerung wohlgeformte liest: führende
Leerzeichen, ein optionales Vorzeichen, Ziffern mit höchstens einem Punkt, ein
optionaler Exponent (&quot;-0.1&quot;, &quot;.5&quot;, &quot;1e-2&quot;); ein Komma ist kein Dezimalzeichen.
Der Wert einer Option kann ihr folgen oder nach einem &quot;=&quot; stehen
(&quot;--x1=-0.2&quot;).

Strg+C (SIGINT), SIGTERM, SIGHUP und SIGQUIT brechen das Zeichnen sofort ab;
keine Datei wird geschrieben (mit --frames kein Bild, mit --video kein Video).
Ein Signal, das beim Start des Werkzeugs ignoriert wurde (SIGHUP von nohup),
bleibt ignoriert.

Rückgabewert: 0 fertig (mit --compare: kein Pixel weicht ab; mit --allow gl:
keines liegt außerhalb); 1 mit --compare: einige Pixel weichen ab (mit
--allow gl: einige liegen außerhalb), mit --gpu: kein OpenGL-Kontext lässt sich
anlegen, oder die Textur, die Referenz oder das Zeichnen schlug fehl, oder die
Ausgabe konnte nicht geschrieben werden (die Meldung auf der
Standardfehlerausgabe); 2 ein Aufruffehler: eine unbekannte Option, ein
fehlender oder fehlerhafter Wert (eine Zahl jenseits eines double:
&quot;Gleitkommaüberlauf&quot;) oder eine fehlende nötige Option; 128 + die Nummer des
Signals, wenn ein Signal es abbrach: 130 Strg+C, 143 SIGTERM, 129 SIGHUP, 131
SIGQUIT.
</translation>
    </message>
    <message>
        <source>not a table format (markdown or csv): &apos;%1&apos;</source>
        <translation>kein Tabellenformat (markdown oder csv): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not with %1 (the list names the modes)</source>
        <translation>nicht mit %1 (die Liste nennt die Verfahren)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is the file of %2</source>
        <translation>%1 ist die Datei von %2</translation>
    </message>
    <message>
        <source>--video is the folder of --frames</source>
        <translation>--video ist der Ordner von --frames</translation>
    </message>
    <message>
        <source>--video is inside the folder of --frames</source>
        <translation>--video liegt im Ordner von --frames</translation>
    </message>
</context>
<context>
    <name>SamplingMode</name>
    <message>
        <source>Nearest</source>
        <translation>Nächster Nachbar</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Mipmap (trilinear)</source>
        <translation>Mipmap (trilinear)</translation>
    </message>
    <message>
        <source>Anisotropic</source>
        <translation>Anisotrop</translation>
    </message>
    <message>
        <source>Supersampled</source>
        <translation>Überabgetastet</translation>
    </message>
    <message>
        <source>Affine (no perspective division)</source>
        <translation>Affin (ohne perspektivische Division)</translation>
    </message>
    <message>
        <source>Forward mapping</source>
        <translation>Vorwärtsabbildung</translation>
    </message>
    <message>
        <source>EWA (elliptical weighted average)</source>
        <translation>EWA (elliptisch gewichtetes Mittel)</translation>
    </message>
    <message>
        <source>texels as squares</source>
        <translation>Texel als Quadrate</translation>
    </message>
    <message>
        <source>texels blended</source>
        <translation>Texel überblendet</translation>
    </message>
    <message>
        <source> %1×%1</source>
        <translation> %1×%1</translation>
    </message>
    <message>
        <source>%1, cap %2</source>
        <translation>%1, Grenze %2</translation>
    </message>
    <message>
        <source>, LOD bias %1</source>
        <translation>, LOD-Verschiebung %1</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, lineares Licht</translation>
    </message>
    <message>
        <source>, repeat</source>
        <translation>, wiederholt</translation>
    </message>
</context>
<context>
    <name>ScenePicture</name>
    <message>
        <source>Scene from outside; texture repeated: the 3 × 3 tiles, x and y from −30 to 30</source>
        <translation>Szene von außen; Textur wiederholt: die 3 × 3 Kacheln, x und y von −30 bis 30</translation>
    </message>
    <message>
        <source>Scene from outside</source>
        <translation>Szene von außen</translation>
    </message>
    <message>
        <source>Camera: azimuth %1°, elevation %2°, distance %3</source>
        <translation>Kamera: Azimut %1°, Höhe %2°, Abstand %3</translation>
    </message>
    <message>
        <source>View: α = %1°, β = %2°, D = %3</source>
        <translation>Ansicht: α = %1°, β = %2°, D = %3</translation>
    </message>
    <message>
        <source>Window: x %1 to %2, y %3 to %4</source>
        <translation>Fenster: x %1 bis %2, y %3 bis %4</translation>
    </message>
    <message>
        <source>No view rendered yet</source>
        <translation>Noch keine Ansicht gezeichnet</translation>
    </message>
    <message>
        <source>pyramid edge to the plane before the eye</source>
        <translation>Pyramidenkante zur Ebene vor dem Auge</translation>
    </message>
    <message>
        <source>pyramid edge meeting it behind the eye, or never</source>
        <translation>Pyramidenkante, die sie hinter dem Auge oder nie trifft</translation>
    </message>
    <message>
        <source>what the view shows of the square</source>
        <translation>was die Ansicht vom Quadrat zeigt</translation>
    </message>
    <message>
        <source>screen window, with the view&apos;s picture</source>
        <translation>Bildschirmfenster, mit dem Bild der Ansicht</translation>
    </message>
    <message>
        <source>inspected pixel: eye, screen point, hit</source>
        <translation>untersuchtes Pixel: Auge, Bildschirmpunkt, Treffer</translation>
    </message>
    <message>
        <source>any line where the square hides it</source>
        <translation>jede Linie, wo das Quadrat sie verdeckt</translation>
    </message>
    <message>
        <source>Around the eye, × %1</source>
        <translation>Um das Auge, × %1</translation>
    </message>
    <message>
        <source>screen window</source>
        <translation>Bildschirmfenster</translation>
    </message>
    <message>
        <source>pixel&apos;s area</source>
        <translation>Fläche des Pixels</translation>
    </message>
    <message>
        <source>P, t = %1</source>
        <translation>P, t = %1</translation>
    </message>
    <message>
        <source>P, t = %1, behind the eye</source>
        <translation>P, t = %1, hinter dem Auge</translation>
    </message>
    <message>
        <source>E (eye)</source>
        <translation>E (Auge)</translation>
    </message>
</context>
<context>
    <name>TControl_Panel</name>
    <message>
        <source>supported files %1 (%2)</source>
        <translation>unterstützte Dateien %1 (%2)</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspektive</translation>
    </message>
    <message>
        <source>Horiz Angle</source>
        <translation>Horiz. Winkel</translation>
    </message>
    <message>
        <source>Vertical Angle</source>
        <translation>Vert. Winkel</translation>
    </message>
    <message>
        <source>Center Dist.</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skala</translation>
    </message>
    <message>
        <source>x =</source>
        <translation>x =</translation>
    </message>
    <message>
        <source>y =</source>
        <translation>y =</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Texture Load</source>
        <translation>Textur laden</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Horizontal angle of the eye, degrees: its azimuth around the z axis, measured from +x toward +y.
A left drag or the arrow keys change it (texelvue-render --alpha).</source>
        <translation>Horizontaler Winkel des Auges in Grad: sein Azimut um die z-Achse, von +x nach +y gemessen.
Ziehen mit der linken Maustaste oder die Pfeiltasten ändern ihn (texelvue-render --alpha).</translation>
    </message>
    <message>
        <source>Vertical angle of the eye, degrees: its elevation above the ground plane z = 0 (90 looks straight down).
A left drag or the arrow keys change it (--beta).</source>
        <translation>Vertikaler Winkel des Auges in Grad: seine Höhe über der Grundebene z = 0 (90 blickt senkrecht nach unten).
Ziehen mit der linken Maustaste oder die Pfeiltasten ändern ihn (--beta).</translation>
    </message>
    <message>
        <source>Distance of the eye from the origin, world units (the textured square is 20 x 20).
A right drag, the wheel, Page Up/Down or +/- change it (--distance).</source>
        <translation>Abstand des Auges vom Ursprung in Welteinheiten (das texturierte Quadrat ist 20 x 20).
Ziehen mit der rechten Maustaste, das Mausrad, Bild auf/ab oder +/- ändern ihn (--distance).</translation>
    </message>
    <message>
        <source>The window: the part of the screen plane, at distance 1 in front of the eye, that the view image shows;
%1, in world units. Leaving the field sets the window at once (texelvue-render --%2).</source>
        <translation>Das Fenster: der Teil der Bildschirmebene im Abstand 1 vor dem Auge, den das Ansichtsbild zeigt;
%1, in Welteinheiten. Das Verlassen des Felds setzt das Fenster sofort (texelvue-render --%2).</translation>
    </message>
    <message>
        <source>x at the image&apos;s left column</source>
        <translation>x an der linken Spalte des Bilds</translation>
    </message>
    <message>
        <source>x at the image&apos;s right edge</source>
        <translation>x am rechten Rand des Bilds</translation>
    </message>
    <message>
        <source>y at the image&apos;s bottom edge</source>
        <translation>y am unteren Rand des Bilds</translation>
    </message>
    <message>
        <source>The window&apos;s y at the image&apos;s top row, in world units: not typed but derived so that pixels stay square,
(x2 - x1) * height / width + y1, shown to two decimals (texelvue-render --y2).</source>
        <translation>Das y des Fensters an der obersten Zeile des Bilds, in Welteinheiten: nicht eingegeben, sondern so abgeleitet, dass die Pixel quadratisch bleiben,
(x2 - x1) * Höhe / Breite + y1, mit zwei Nachkommastellen gezeigt (texelvue-render --y2).</translation>
    </message>
    <message>
        <source>Load a texture picture (24-bit BMP, or PNG) and show it in the texture window (texelvue-render --texture).</source>
        <translation>Ein Texturbild laden (24-Bit-BMP oder PNG) und im Texturfenster zeigen (texelvue-render --texture).</translation>
    </message>
    <message>
        <source>Read all seven fields and draw the view: each pixel takes the texel where its line through the eye meets the ground plane.</source>
        <translation>Alle sieben Felder lesen und die Ansicht zeichnen: Jedes Pixel nimmt das Texel, wo seine Gerade durch das Auge die Grundebene trifft.</translation>
    </message>
    <message>
        <source>End the program.</source>
        <translation>Das Programm beenden.</translation>
    </message>
</context>
<context>
    <name>TErrorTableDialog</name>
    <message>
        <source>Mode</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <source>Mean error</source>
        <translation>Mittlerer Fehler</translation>
    </message>
    <message>
        <source>Largest error</source>
        <translation>Größter Fehler</translation>
    </message>
    <message>
        <source>Covered pixels</source>
        <translation>Bedeckte Pixel</translation>
    </message>
    <message>
        <source>Error table</source>
        <translation>Fehlertabelle</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copies the table as Markdown</source>
        <translation>Kopiert die Tabelle als Markdown</translation>
    </message>
    <message>
        <source>Error table…</source>
        <translation>Fehlertabelle …</translation>
    </message>
    <message>
        <source>There is no view to tabulate yet: load a texture and press Start</source>
        <translation>Es gibt noch keine Ansicht für die Tabelle: Laden Sie eine Textur und drücken Sie Start</translation>
    </message>
    <message>
        <source>Every mode&apos;s error against the ground truth %1×%1, %2, for the view on show (%3 × %4)</source>
        <translation>Der Fehler jedes Verfahrens gegenüber der Referenz %1×%1, %2, für die gezeigte Ansicht (%3 × %4)</translation>
    </message>
    <message>
        <source>; working it out…</source>
        <translation>; wird berechnet …</translation>
    </message>
    <message>
        <source>Not enough memory for the error table</source>
        <translation>Nicht genug Speicher für die Fehlertabelle</translation>
    </message>
</context>
<context>
    <name>TFigureSaving</name>
    <message>
        <source>Save figure…</source>
        <translation>Abbildung speichern …</translation>
    </message>
    <message>
        <source>There is no view to save yet: load a texture and press Start</source>
        <translation>Es gibt noch keine Ansicht zum Speichern: Laden Sie eine Textur und drücken Sie Start</translation>
    </message>
    <message>
        <source>Save figure</source>
        <translation>Abbildung speichern</translation>
    </message>
    <message>
        <source>The figure&apos;s size, width × height:</source>
        <translation>Größe der Abbildung, Breite × Höhe:</translation>
    </message>
    <message>
        <source>Not a figure size (width × height, 16 to 16384 each): %1</source>
        <translation>Keine Größe einer Abbildung (Breite × Höhe, je 16 bis 16384): %1</translation>
    </message>
</context>
<context>
    <name>TFormOfTexture</name>
    <message>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
</context>
<context>
    <name>TGpuWorker</name>
    <message>
        <source>no OpenGL context: %1</source>
        <translation>kein OpenGL-Kontext: %1</translation>
    </message>
    <message>
        <source>Not enough memory for this picture</source>
        <translation>Nicht genug Speicher für dieses Bild</translation>
    </message>
</context>
<context>
    <name>TGuideWindow</name>
    <message>
        <source>Texelvue User&apos;s Guide</source>
        <translation>Texelvue-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>The user&apos;s guide is not installed: %1 is missing</source>
        <translation>Das Benutzerhandbuch ist nicht installiert: %1 fehlt</translation>
    </message>
</context>
<context>
    <name>THorizonAid</name>
    <message>
        <source>across the picture</source>
        <translation>quer durch das Bild</translation>
    </message>
    <message>
        <source>above the picture</source>
        <translation>über dem Bild</translation>
    </message>
    <message>
        <source>below the picture</source>
        <translation>unter dem Bild</translation>
    </message>
    <message>
        <source>left of the picture</source>
        <translation>links vom Bild</translation>
    </message>
    <message>
        <source>right of the picture</source>
        <translation>rechts vom Bild</translation>
    </message>
    <message>
        <source>none: the line of sight is square to the plane</source>
        <translation>keiner: die Blickrichtung steht senkrecht auf der Ebene</translation>
    </message>
    <message>
        <source>Horizon: %1 x + %2 y + %3 = 0 (screen frame), %4</source>
        <translation>Horizont: %1 x + %2 y + %3 = 0 (Bildschirmsystem), %4</translation>
    </message>
    <message>
        <source>Show horizon</source>
        <translation>Horizont zeigen</translation>
    </message>
    <message>
        <source>horizon</source>
        <translation>Horizont</translation>
    </message>
    <message>
        <source>no horizon</source>
        <translation>kein Horizont</translation>
    </message>
    <message>
        <source>horizon %1</source>
        <translation>Horizont %1</translation>
    </message>
</context>
<context>
    <name>TLabState</name>
    <message>
        <source>There is no view to save yet: load a texture and press Start</source>
        <translation>Es gibt noch keine Ansicht zum Speichern: Laden Sie eine Textur und drücken Sie Start</translation>
    </message>
</context>
<context>
    <name>TLoupe</name>
    <message>
        <source>Loupe</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>Show loupe</source>
        <translation>Lupe zeigen</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
</context>
<context>
    <name>TNavigationKeys</name>
    <message>
        <source>Top view</source>
        <translation>Draufsicht</translation>
    </message>
    <message>
        <source>Front view</source>
        <translation>Vorderansicht</translation>
    </message>
    <message>
        <source>Grazing view</source>
        <translation>Streifender Blick</translation>
    </message>
    <message>
        <source>Corner view</source>
        <translation>Eckansicht</translation>
    </message>
    <message>
        <source>Move the eye</source>
        <translation>Auge bewegen</translation>
    </message>
    <message>
        <source>Turn: pointer left</source>
        <translation>Drehen: Zeiger nach links</translation>
    </message>
    <message>
        <source>Turn: pointer right</source>
        <translation>Drehen: Zeiger nach rechts</translation>
    </message>
    <message>
        <source>Turn: pointer up</source>
        <translation>Drehen: Zeiger nach oben</translation>
    </message>
    <message>
        <source>Turn: pointer down</source>
        <translation>Drehen: Zeiger nach unten</translation>
    </message>
    <message>
        <source>Turn: pointer 10 left</source>
        <translation>Drehen: Zeiger 10 nach links</translation>
    </message>
    <message>
        <source>Turn: pointer 10 right</source>
        <translation>Drehen: Zeiger 10 nach rechts</translation>
    </message>
    <message>
        <source>Turn: pointer 10 up</source>
        <translation>Drehen: Zeiger 10 nach oben</translation>
    </message>
    <message>
        <source>Turn: pointer 10 down</source>
        <translation>Drehen: Zeiger 10 nach unten</translation>
    </message>
    <message>
        <source>Nearer by 1</source>
        <translation>Um 1 näher</translation>
    </message>
    <message>
        <source>Farther by 1</source>
        <translation>Um 1 weiter weg</translation>
    </message>
    <message>
        <source>Nearer by 10</source>
        <translation>Um 10 näher</translation>
    </message>
    <message>
        <source>Farther by 10</source>
        <translation>Um 10 weiter weg</translation>
    </message>
    <message>
        <source>Home: the start view</source>
        <translation>Pos1: die Startansicht</translation>
    </message>
</context>
<context>
    <name>TPathDialog</name>
    <message>
        <source>Texelvue path (*.texelvue-path.json *.json)</source>
        <translation>Texelvue-Pfad (*.texelvue-path.json *.json)</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source> s to the next</source>
        <translation> s bis zum nächsten</translation>
    </message>
    <message>
        <source>Add view</source>
        <translation>Ansicht hinzufügen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>◀ Frame</source>
        <translation>◀ Bild</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Frame ▶</source>
        <translation>Bild ▶</translation>
    </message>
    <message>
        <source>Export video…</source>
        <translation>Video exportieren …</translation>
    </message>
    <message>
        <source>Open path</source>
        <translation>Pfad öffnen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The path has no keyframes: add views to it first</source>
        <translation>Der Pfad hat keine Schlüsselbilder: Fügen Sie zuerst Ansichten hinzu</translation>
    </message>
    <message>
        <source>Save path</source>
        <translation>Pfad speichern</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>das Ende</translation>
    </message>
    <message>
        <source>%1. α %2, β %3, D %4: %5</source>
        <translation>%1. α %2, β %3, D %4: %5</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>No keyframes: add the view on show with &quot;Add view&quot;</source>
        <translation>Keine Schlüsselbilder: Fügen Sie die gezeigte Ansicht mit „Ansicht hinzufügen“ hinzu</translation>
    </message>
    <message>
        <source>Frame %1 of %2, %3 s of %4 s at %5 fps; %6 frames skipped</source>
        <translation>Bild %1 von %2, %3 s von %4 s bei %5 Bildern/s; %6 Bilder übersprungen</translation>
    </message>
    <message>
        <source>Keyframes</source>
        <translation>Schlüsselbilder</translation>
    </message>
    <message>
        <source>Seconds to the next keyframe</source>
        <translation>Sekunden bis zum nächsten Schlüsselbild</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Abspielgeschwindigkeit</translation>
    </message>
    <message>
        <source>Frame on show</source>
        <translation>Gezeigtes Bild</translation>
    </message>
</context>
<context>
    <name>TPathPlayer</name>
    <message>
        <source>The path&apos;s keyframe %1 gives no picture: %2</source>
        <translation>Das Schlüsselbild %1 des Pfads ergibt kein Bild: %2</translation>
    </message>
    <message>
        <source>Add view to path</source>
        <translation>Ansicht zum Pfad hinzufügen</translation>
    </message>
    <message>
        <source>Path…</source>
        <translation>Pfad …</translation>
    </message>
    <message>
        <source>Play path</source>
        <translation>Pfad abspielen</translation>
    </message>
    <message>
        <source>Export video…</source>
        <translation>Video exportieren …</translation>
    </message>
    <message>
        <source>The path has no keyframes: add views to it first</source>
        <translation>Der Pfad hat keine Schlüsselbilder: Fügen Sie zuerst Ansichten hinzu</translation>
    </message>
    <message>
        <source>Export video</source>
        <translation>Video exportieren</translation>
    </message>
    <message>
        <source>Video (*.%1)</source>
        <translation>Video (*.%1)</translation>
    </message>
    <message>
        <source>A path cannot reach a view whose distance is not above 0: it moves in log D</source>
        <translation>Ein Pfad kann keine Ansicht erreichen, deren Abstand nicht über 0 liegt: Er bewegt sich in log D</translation>
    </message>
    <message>
        <source>The view&apos;s texture is not the path&apos;s: a path shows one texture</source>
        <translation>Die Textur der Ansicht ist nicht die des Pfads: Ein Pfad zeigt eine Textur</translation>
    </message>
    <message>
        <source>A path holds at most %1 keyframes</source>
        <translation>Ein Pfad fasst höchstens %1 Schlüsselbilder</translation>
    </message>
    <message>
        <source>A path lasts at most %1 seconds</source>
        <translation>Ein Pfad dauert höchstens %1 Sekunden</translation>
    </message>
    <message>
        <source>The path asks for %1, which this Texelvue does not have</source>
        <translation>Der Pfad verlangt %1, was dieses Texelvue nicht hat</translation>
    </message>
    <message>
        <source>The path&apos;s texture cannot be loaded: %1</source>
        <translation>Die Textur des Pfads kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>Pause path</source>
        <translation>Pfad anhalten</translation>
    </message>
    <message>
        <source>The path cannot be exported: %1</source>
        <translation>Der Pfad kann nicht exportiert werden: %1</translation>
    </message>
    <message>
        <source>Exporting video…</source>
        <translation>Video wird exportiert …</translation>
    </message>
    <message>
        <source>Exporting video at %1 × %2: a video&apos;s width and height are even, and the view is %3 × %4…</source>
        <translation>Video wird in %1 × %2 exportiert: Breite und Höhe eines Videos sind gerade, und die Ansicht ist %3 × %4 …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Frame %1 of %2 (%3 s, from keyframe %4) gives no picture: %5</source>
        <translation>Bild %1 von %2 (%3 s, ab Schlüsselbild %4) ergibt kein Bild: %5</translation>
    </message>
</context>
<context>
    <name>TPresentation</name>
    <message>
        <source>Presentation mode</source>
        <translation>Präsentationsmodus</translation>
    </message>
    <message>
        <source>Leave presentation mode</source>
        <translation>Präsentationsmodus verlassen</translation>
    </message>
</context>
<context>
    <name>TRenderWorker</name>
    <message>
        <source>Not enough memory for this picture</source>
        <translation>Nicht genug Speicher für dieses Bild</translation>
    </message>
</context>
<context>
    <name>TSamplingLab</name>
    <message>
        <source>Error against ground truth %1×%1, %2%3</source>
        <translation>Fehler gegenüber der Referenz %1×%1, %2%3</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, lineares Licht</translation>
    </message>
    <message>
        <source>levels %1 and %2, %3% of level %2</source>
        <translation>Stufen %1 und %2, %3 % von Stufe %2</translation>
    </message>
    <message>
        <source>level %1, the top</source>
        <translation>Stufe %1, die oberste</translation>
    </message>
    <message>
        <source>level 0</source>
        <translation>Stufe 0</translation>
    </message>
    <message>
        <source>, LOD bias %1 included</source>
        <translation>, LOD-Verschiebung %1 eingerechnet</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (log2 of the longer vector / N, N = %2 along it%3)</source>
        <translation>Detailstufe: λ = %1 (log2 des längeren Vektors / N, N = %2 entlang ihm%3)</translation>
    </message>
    <message>
        <source>1 probe</source>
        <translation>1 Probe</translation>
    </message>
    <message>
        <source>%1 probes</source>
        <translation>%1 Proben</translation>
    </message>
    <message>
        <source>Anisotropy: η = longer / shorter vector = %1; probes: N = %2</source>
        <translation>Anisotropie: η = längerer / kürzerer Vektor = %1; Proben: N = %2</translation>
    </message>
    <message>
        <source>%1, the cap</source>
        <translation>%1, die Grenze</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (%2%3)</source>
        <translation>Detailstufe: λ = %1 (%2%3)</translation>
    </message>
    <message>
        <source>, capped at %1: minor axis %2</source>
        <translation>, begrenzt auf %1: kleine Achse %2</translation>
    </message>
    <message>
        <source>, within the cap %1</source>
        <translation>, innerhalb der Grenze %1</translation>
    </message>
    <message>
        <source>Ellipse: semi-axes %1 and %2 texels, major axis at %3°</source>
        <translation>Ellipse: Halbachsen %1 und %2 Texel, große Achse bei %3°</translation>
    </message>
    <message>
        <source>Anisotropy: η = major / minor = %1%2</source>
        <translation>Anisotropie: η = groß / klein = %1%2</translation>
    </message>
    <message>
        <source>Ellipse: not finite (at the horizon): the top level</source>
        <translation>Ellipse: nicht endlich (am Horizont): die oberste Stufe</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (%2%3%4)</source>
        <translation>Detailstufe: λ = %1 (%2%3%4)</translation>
    </message>
    <message>
        <source>; read by mipmap only</source>
        <translation>; nur von Mipmap gelesen</translation>
    </message>
    <message>
        <source>Sampling: %1</source>
        <translation>Abtastung: %1</translation>
    </message>
    <message>
        <source>Tile: (%1, %2) of the repeated texture, the square being (0, 0)</source>
        <translation>Kachel: (%1, %2) der wiederholten Textur, das Quadrat ist (0, 0)</translation>
    </message>
    <message>
        <source>Footprint: none, behind the eye</source>
        <translation>Footprint: keiner, hinter dem Auge</translation>
    </message>
    <message>
        <source>Footprint: a column %1, a row %2 texels</source>
        <translation>Footprint: eine Spalte %1, eine Zeile %2 Texel</translation>
    </message>
    <message>
        <source>Samples: %1 (drawn in the texture window)</source>
        <translation>Abtastwerte: %1 (im Texturfenster gezeichnet)</translation>
    </message>
    <message>
        <source>%1 of %2 covered pixels as the definition draws them (%3 %)</source>
        <translation>%1 von %2 bedeckten Pixeln so, wie die Definition sie zeichnet (%3 %)</translation>
    </message>
    <message>
        <source>%1
%2 within what OpenGL and Vulkan allow:
%3 exact, %4 allowed (light blue), %5 outside (red) of %6 pixels</source>
        <translation>%1
%2 innerhalb dessen, was OpenGL und Vulkan erlauben:
%3 exakt, %4 erlaubt (hellblau), %5 außerhalb (rot) von %6 Pixeln</translation>
    </message>
    <message>
        <source>%1
against the definition of %2:
%3, mean difference %4 of 255 (largest %5)
Difference: a pixel&apos;s largest channel difference</source>
        <translation>%1
gegenüber der Definition von %2:
%3, mittlere Differenz %4 von 255 (größte %5)
Differenz: die größte Kanaldifferenz eines Pixels</translation>
    </message>
    <message>
        <source>Definition ◀</source>
        <translation>Definition ◀</translation>
    </message>
    <message>
        <source>▶ GPU (OpenGL)</source>
        <translation>▶ GPU (OpenGL)</translation>
    </message>
    <message>
        <source>(red %1, green %2, blue %3)</source>
        <translation>(rot %1, grün %2, blau %3)</translation>
    </message>
    <message>
        <source>Definition %1, GPU (OpenGL) %2: %3</source>
        <translation>Definition %1, GPU (OpenGL) %2: %3</translation>
    </message>
    <message>
        <source>the same</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>differing by %1</source>
        <translation>um %1 verschieden</translation>
    </message>
    <message>
        <source>Within the specifications: </source>
        <translation>Innerhalb der Spezifikationen: </translation>
    </message>
    <message>
        <source>exact</source>
        <translation>exakt</translation>
    </message>
    <message>
        <source>allowed</source>
        <translation>erlaubt</translation>
    </message>
    <message>
        <source>outside, breaking %1</source>
        <translation>außerhalb, verletzt %1</translation>
    </message>
    <message>
        <source>not counted (off the square)</source>
        <translation>nicht gezählt (außerhalb des Quadrats)</translation>
    </message>
    <message>
        <source>A grid of modes: each pane is the view in its mode at the pane&apos;s size; the inspector describes a picture of one view</source>
        <translation>Ein Raster von Verfahren: Jedes Feld ist die Ansicht in seinem Verfahren in der Größe des Felds; der Pixelinspektor beschreibt ein Bild einer einzigen Ansicht</translation>
    </message>
    <message>
        <source>Grid of modes</source>
        <translation>Raster von Verfahren</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>1 × 2: nearest, mipmap</source>
        <translation>1 × 2: Nächster Nachbar, Mipmap</translation>
    </message>
    <message>
        <source>1 × 3: nearest, mipmap, anisotropic 16</source>
        <translation>1 × 3: Nächster Nachbar, Mipmap, anisotrop 16</translation>
    </message>
    <message>
        <source>2 × 2: nearest, mipmap, anisotropic 16, EWA</source>
        <translation>2 × 2: Nächster Nachbar, Mipmap, anisotrop 16, EWA</translation>
    </message>
    <message>
        <source>Colour in %1: %2</source>
        <translation>Farbe in %1: %2</translation>
    </message>
    <message>
        <source>Ground truth %1×%1, %2: %3</source>
        <translation>Referenz %1×%1, %2: %3</translation>
    </message>
    <message>
        <source>Error: %1, the largest channel difference</source>
        <translation>Fehler: %1, die größte Kanaldifferenz</translation>
    </message>
    <message>
        <source>Error: not counted, neither picture covers the pixel (grey)</source>
        <translation>Fehler: nicht gezählt, keines der beiden Bilder bedeckt das Pixel (grau)</translation>
    </message>
    <message>
        <source>Samples: %1 (of the texture the picture was drawn with, not the one in the texture window)</source>
        <translation>Abtastwerte: %1 (auf der Textur, mit der das Bild gezeichnet wurde, nicht der im Texturfenster)</translation>
    </message>
</context>
<context>
    <name>TSamplingMenus</name>
    <message>
        <source>Texels blended (bilinear between texel centres, the default)</source>
        <translation>Texel überblendet (bilinear zwischen den Texelmitten, Standard)</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Abtastung</translation>
    </message>
    <message>
        <source>Linear light</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Repeat the texture over the plane</source>
        <translation>Textur über die Ebene wiederholen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Vergleichen mit …</translation>
    </message>
    <message>
        <source> (ground truth)</source>
        <translation> (Referenz)</translation>
    </message>
    <message>
        <source>Supersamples a pixel</source>
        <translation>Abtastwerte je Pixel</translation>
    </message>
    <message>
        <source>Max anisotropy (anisotropic, EWA)</source>
        <translation>Maximale Anisotropie (anisotrop, EWA)</translation>
    </message>
    <message>
        <source>LOD bias (mipmap, anisotropic, EWA)</source>
        <translation>LOD-Verschiebung (Mipmap, anisotrop, EWA)</translation>
    </message>
    <message>
        <source>Sharper: bias − ¼</source>
        <translation>Schärfer: Verschiebung − ¼</translation>
    </message>
    <message>
        <source>Blurrier: bias + ¼</source>
        <translation>Unschärfer: Verschiebung + ¼</translation>
    </message>
    <message>
        <source>Mip levels</source>
        <translation>Mip-Stufen</translation>
    </message>
    <message>
        <source>Error against ground truth</source>
        <translation>Fehler gegenüber der Referenz</translation>
    </message>
    <message>
        <source>Ground truth</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>the sampling mode &apos;%1&apos;</source>
        <translation>das Abtastverfahren &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the supersamples &apos;%1&apos;</source>
        <translation>die Abtastwerte &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the LOD bias &apos;%1&apos;</source>
        <translation>die LOD-Verschiebung &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the max anisotropy &apos;%1&apos;</source>
        <translation>die maximale Anisotropie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the comparison mode &apos;%1&apos;</source>
        <translation>das Vergleichsverfahren &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Texels as squares (supersampled 16×16)</source>
        <translation>Texel als Quadrate (16×16 überabgetastet)</translation>
    </message>
    <message>
        <source>looking for OpenGL…</source>
        <translation>OpenGL wird gesucht …</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL zeichnet %1, nicht %2</translation>
    </message>
    <message>
        <source>GPU (OpenGL)</source>
        <translation>GPU (OpenGL)</translation>
    </message>
    <message>
        <source>GPU against the definition</source>
        <translation>GPU gegenüber der Definition</translation>
    </message>
    <message>
        <source>GPU within the specifications</source>
        <translation>GPU innerhalb der Spezifikationen</translation>
    </message>
</context>
<context>
    <name>TSceneWindow</name>
    <message>
        <source>Scene</source>
        <translation>Szene</translation>
    </message>
    <message>
        <source>Frame all</source>
        <translation>Alles einpassen</translation>
    </message>
    <message>
        <source>Scene from outside</source>
        <translation>Szene von außen</translation>
    </message>
    <message>
        <source>The eye, the screen window and the view&apos;s pyramid over the textured plane</source>
        <translation>Das Auge, das Bildschirmfenster und die Sichtpyramide über der texturierten Ebene</translation>
    </message>
    <message>
        <source>Presentation mode</source>
        <translation>Präsentationsmodus</translation>
    </message>
    <message>
        <source>Leave presentation mode</source>
        <translation>Präsentationsmodus verlassen</translation>
    </message>
</context>
<context>
    <name>TShortcutsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Every key of the program: the window it works in, what it does, its keys</source>
        <translation>Jede Taste des Programms: das Fenster, in dem sie wirkt, was sie tut, ihre Tasten</translation>
    </message>
</context>
<context>
    <name>TTeachingAids</name>
    <message>
        <source>outside the square</source>
        <translation>außerhalb des Quadrats</translation>
    </message>
    <message>
        <source>behind the eye</source>
        <translation>hinter dem Auge</translation>
    </message>
    <message>
        <source>parallel to the plane</source>
        <translation>parallel zur Ebene</translation>
    </message>
    <message>
        <source>no texture loaded</source>
        <translation>keine Textur geladen</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2</source>
        <translation>Pixel: Spalte %1, Zeile %2</translation>
    </message>
    <message>
        <source>Screen plane: x = %1, y = %2</source>
        <translation>Bildschirmebene: x = %1, y = %2</translation>
    </message>
    <message>
        <source>Direction: S = (%1, %2, %3)</source>
        <translation>Richtung: S = (%1, %2, %3)</translation>
    </message>
    <message>
        <source>Line parameter: t = %1</source>
        <translation>Geradenparameter: t = %1</translation>
    </message>
    <message>
        <source>Hit point: (%1, %2)</source>
        <translation>Trefferpunkt: (%1, %2)</translation>
    </message>
    <message>
        <source>Texel: column %1, row %2, colour R %3 G %4 B %5</source>
        <translation>Texel: Spalte %1, Zeile %2, Farbe R %3 G %4 B %5</translation>
    </message>
    <message>
        <source>Texel: none, %1</source>
        <translation>Texel: keines, %1</translation>
    </message>
    <message>
        <source>Eye: E = (%1, %2, %3)</source>
        <translation>Auge: E = (%1, %2, %3)</translation>
    </message>
    <message>
        <source>P = E + t · S = (%1, %2, 0), the hit point</source>
        <translation>P = E + t · S = (%1, %2, 0), der Trefferpunkt</translation>
    </message>
    <message>
        <source>P = E + t · S: no hit point before the eye</source>
        <translation>P = E + t · S: kein Trefferpunkt vor dem Auge</translation>
    </message>
    <message>
        <source>Frames: E, S, P in the world (x, y, z, z up); screen x, y along u (right), v (up);</source>
        <translation>Systeme: E, S, P in der Welt (x, y, z, z nach oben); Bildschirm x, y entlang u (rechts), v (oben);</translation>
    </message>
    <message>
        <source>texel in the texture&apos;s columns and rows</source>
        <translation>Texel in Spalten und Zeilen der Textur</translation>
    </message>
    <message>
        <source>Show view footprint</source>
        <translation>Footprint der Ansicht zeigen</translation>
    </message>
    <message>
        <source>View footprint</source>
        <translation>Footprint der Ansicht</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2
No view rendered yet</source>
        <translation>Pixel: Spalte %1, Zeile %2
Noch keine Ansicht gezeichnet</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2
%3</source>
        <translation>Pixel: Spalte %1, Zeile %2
%3</translation>
    </message>
</context>
<context>
    <name>TTestPatterns</name>
    <message>
        <source>Checkerboard, cells of 1 texel</source>
        <translation>Schachbrett, Felder von 1 Texel</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 2 texels</source>
        <translation>Schachbrett, Felder von 2 Texeln</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 4 texels</source>
        <translation>Schachbrett, Felder von 4 Texeln</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 8 texels</source>
        <translation>Schachbrett, Felder von 8 Texeln</translation>
    </message>
    <message>
        <source>Siemens star, %1 spokes</source>
        <translation>Siemensstern, %1 Speichen</translation>
    </message>
    <message>
        <source>Grid of one-texel lines, every %1 texels</source>
        <translation>Gitter aus Linien von einem Texel, alle %1 Texel</translation>
    </message>
    <message>
        <source>Stripes of rising frequency</source>
        <translation>Streifen steigender Frequenz</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>Test pattern</source>
        <translation>Testmuster</translation>
    </message>
    <message>
        <source>%1 × %1 texels</source>
        <translation>%1 × %1 Texel</translation>
    </message>
</context>
<context>
    <name>TTextureZoom</name>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
</context>
<context>
    <name>TViewFiles</name>
    <message>
        <source>Texelvue view (*.texelvue.json *.json)</source>
        <translation>Texelvue-Ansicht (*.texelvue.json *.json)</translation>
    </message>
    <message>
        <source>Save view…</source>
        <translation>Ansicht speichern …</translation>
    </message>
    <message>
        <source>Open view…</source>
        <translation>Ansicht öffnen …</translation>
    </message>
    <message>
        <source>Save view</source>
        <translation>Ansicht speichern</translation>
    </message>
    <message>
        <source>Open view</source>
        <translation>Ansicht öffnen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The picture at this zoom would be %1 x %2 pixels; zoom out to save it</source>
        <translation>Das Bild wäre bei dieser Vergrößerung %1 x %2 Pixel groß; verkleinern Sie, um es zu speichern</translation>
    </message>
    <message>
        <source>Save image…</source>
        <translation>Bild speichern …</translation>
    </message>
    <message>
        <source>Save image with overlays…</source>
        <translation>Bild mit Einblendungen speichern …</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Save image with overlays</source>
        <translation>Bild mit Einblendungen speichern</translation>
    </message>
    <message>
        <source>The view&apos;s texture cannot be loaded: %1</source>
        <translation>Die Textur der Ansicht kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The view asks for %1, which this Texelvue does not have</source>
        <translation>Die Ansicht verlangt %1, was dieses Texelvue nicht hat</translation>
    </message>
</context>
<context>
    <name>TViewHistory</name>
    <message>
        <source>Undo view change</source>
        <translation>Ansichtsänderung rückgängig machen</translation>
    </message>
    <message>
        <source>Redo view change</source>
        <translation>Ansichtsänderung wiederholen</translation>
    </message>
</context>
<context>
    <name>TexelvueHelp</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>User&apos;s guide</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About Texelvue</source>
        <translation>Über Texelvue</translation>
    </message>
    <message>
        <source>x86-64 baseline</source>
        <translation>x86-64-Grundstufe</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Texelvue %1&lt;/h3&gt;&lt;p&gt;Texture mapping and filtering, drawn pixel by pixel, for teaching computer graphics.&lt;/p&gt;&lt;p&gt;Licence: the authors have not stated a licence yet.&lt;/p&gt;&lt;p&gt;Renderer: the program&apos;s own, on the processor (%2 vector unit, %3 threads).&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Texelvue %1&lt;/h3&gt;&lt;p&gt;Texturabbildung und -filterung, Pixel für Pixel gezeichnet, für den Unterricht in Computergrafik.&lt;/p&gt;&lt;p&gt;Lizenz: Die Autoren haben noch keine Lizenz angegeben.&lt;/p&gt;&lt;p&gt;Zeichnung: die eigene des Programms, auf dem Prozessor (Vektoreinheit %2, %3 Threads).&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
