<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Control panel</source>
        <translation>Panel de control</translation>
    </message>
    <message>
        <source>The view&apos;s angles, distance and window, texture loading, Start and Exit</source>
        <translation>Los ángulos, la distancia y la ventana de la vista, la carga de texturas, Iniciar y Salir</translation>
    </message>
    <message>
        <source>Horizontal angle</source>
        <translation>Ángulo horizontal</translation>
    </message>
    <message>
        <source>The eye&apos;s azimuth around the z axis, in degrees</source>
        <translation>El acimut del ojo alrededor del eje z, en grados</translation>
    </message>
    <message>
        <source>Vertical angle</source>
        <translation>Ángulo vertical</translation>
    </message>
    <message>
        <source>The eye&apos;s elevation above the ground plane, in degrees</source>
        <translation>La elevación del ojo sobre el plano del suelo, en grados</translation>
    </message>
    <message>
        <source>Eye distance</source>
        <translation>Distancia del ojo</translation>
    </message>
    <message>
        <source>The eye&apos;s distance from the origin, in world units</source>
        <translation>La distancia del ojo al origen, en unidades del mundo</translation>
    </message>
    <message>
        <source>Window left x</source>
        <translation>x izquierda de la ventana</translation>
    </message>
    <message>
        <source>The screen window&apos;s x at the picture&apos;s left edge</source>
        <translation>La x de la ventana de pantalla en el borde izquierdo de la imagen</translation>
    </message>
    <message>
        <source>Window right x</source>
        <translation>x derecha de la ventana</translation>
    </message>
    <message>
        <source>The screen window&apos;s x at the picture&apos;s right edge</source>
        <translation>La x de la ventana de pantalla en el borde derecho de la imagen</translation>
    </message>
    <message>
        <source>Window bottom y</source>
        <translation>y inferior de la ventana</translation>
    </message>
    <message>
        <source>The screen window&apos;s y at the picture&apos;s bottom edge</source>
        <translation>La y de la ventana de pantalla en el borde inferior de la imagen</translation>
    </message>
    <message>
        <source>Window top y</source>
        <translation>y superior de la ventana</translation>
    </message>
    <message>
        <source>The screen window&apos;s y at the picture&apos;s top edge, derived so that pixels stay square</source>
        <translation>La y de la ventana de pantalla en el borde superior de la imagen, derivada para que los píxeles sigan siendo cuadrados</translation>
    </message>
    <message>
        <source>Texture Load</source>
        <translation>Cargar textura</translation>
    </message>
    <message>
        <source>Loads a texture picture and shows it in the texture window</source>
        <translation>Carga una imagen de textura y la muestra en la ventana de textura</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Reads the seven fields and draws the view</source>
        <translation>Lee los siete campos y dibuja la vista</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>Termina el programa</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Autores</translation>
    </message>
    <message>
        <source>Who made the program</source>
        <translation>Quién hizo el programa</translation>
    </message>
    <message>
        <source>View window</source>
        <translation>Ventana de vista</translation>
    </message>
    <message>
        <source>The textured square in perspective; drag to turn or move the eye</source>
        <translation>El cuadrado texturizado en perspectiva; arrastre para girar o mover el ojo</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>No view drawn yet</source>
        <translation>Todavía no se ha dibujado ninguna vista</translation>
    </message>
    <message>
        <source>View window menu</source>
        <translation>Menú de la ventana de vista</translation>
    </message>
    <message>
        <source>The teaching aids, saved views and pictures, paths and help</source>
        <translation>Las ayudas didácticas, vistas e imágenes guardadas, trayectorias y ayuda</translation>
    </message>
    <message>
        <source>Texture window</source>
        <translation>Ventana de textura</translation>
    </message>
    <message>
        <source>The loaded texture, texel by texel</source>
        <translation>La textura cargada, téxel a téxel</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
    <message>
        <source>The loaded texture; empty until one is loaded</source>
        <translation>La textura cargada; vacía hasta que se cargue una</translation>
    </message>
</context>
<context>
    <name>AccessibleView</name>
    <message>
        <source>Perspective view of the textured square: horizontal angle %1°, vertical angle %2°, eye distance %3, window x %4 to %5, y %6 to %7; sampling: %8</source>
        <translation>Vista en perspectiva del cuadrado texturizado: ángulo horizontal %1°, ángulo vertical %2°, distancia del ojo %3, ventana x de %4 a %5, y de %6 a %7; muestreo: %8</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Floating point division by zero</source>
        <translation>División de coma flotante por cero</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Operación de coma flotante no válida</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Desbordamiento de coma flotante</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>La imagen de mapa de bits no es válida</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Error de lectura del flujo</translation>
    </message>
    <message>
        <source>Scan line index out of range</source>
        <translation>Índice de línea fuera de rango</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>Unexpected failure</source>
        <translation>Fallo inesperado</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Extensión de archivo de imagen desconocida (.%1)</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el archivo %1</translation>
    </message>
    <message>
        <source>Picture too large (%1 × %2 texels; at most %3)</source>
        <translation>Imagen demasiado grande (%1 × %2 téxeles; como máximo %3)</translation>
    </message>
    <message>
        <source>Picture has too many scans (%1; at most %2)</source>
        <translation>La imagen tiene demasiados barridos (%1; como máximo %2)</translation>
    </message>
    <message>
        <source>Picture takes too long to decode (more than %1 s)</source>
        <translation>La imagen tarda demasiado en decodificarse (más de %1 s)</translation>
    </message>
    <message>
        <source>%1 image is not valid</source>
        <translation>La imagen %1 no es válida</translation>
    </message>
    <message>
        <source>A grid of modes has 2, 3 or 4 panes</source>
        <translation>Una cuadrícula de modos tiene 2, 3 o 4 paneles</translation>
    </message>
    <message>
        <source>not a sampling mode: &apos;%1&apos;</source>
        <translation>no es un modo de muestreo: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a max anisotropy of %1: &apos;%2&apos;</source>
        <translation>no es una anisotropía máxima de %1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a sample count of %1: &apos;%2&apos;</source>
        <translation>no es un número de muestras de %1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 takes no count: &apos;%2&apos;</source>
        <translation>%1 no admite número: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>a grid has 2, 3 or 4 modes, not %1</source>
        <translation>una cuadrícula tiene 2, 3 o 4 modos, no %1</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>the text cannot be written</source>
        <translation>no se puede escribir el texto</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>the name holds a NUL character</source>
        <translation>el nombre contiene un carácter NUL</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>no temporary file can be made beside it</source>
        <translation>no se puede crear un archivo temporal a su lado</translation>
    </message>
    <message>
        <source>the temporary file cannot take its name</source>
        <translation>el archivo temporal no puede tomar su nombre</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>la imagen no se puede codificar</translation>
    </message>
    <message>
        <source>the name ends in &quot;.&quot;, &quot;..&quot; or &quot;/&quot; rather than a name of its own</source>
        <translation>el nombre termina en &quot;.&quot;, &quot;..&quot; o &quot;/&quot; en lugar de en un nombre propio</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>la carpeta no está vacía</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; is missing or not a list</source>
        <translation>falta &quot;keyframes&quot; o no es una lista</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; is empty</source>
        <translation>&quot;keyframes&quot; está vacío</translation>
    </message>
    <message>
        <source>&quot;keyframes&quot; holds more than %1</source>
        <translation>&quot;keyframes&quot; contiene más de %1</translation>
    </message>
    <message>
        <source>the keyframes take more than %1 seconds</source>
        <translation>los fotogramas clave duran más de %1 segundos</translation>
    </message>
    <message>
        <source>the file is larger than 1 MiB</source>
        <translation>el archivo ocupa más de 1 MiB</translation>
    </message>
    <message>
        <source>The file name &apos;%1&apos; has no picture extension (such as .png or .bmp)</source>
        <translation>El nombre de archivo &apos;%1&apos; no tiene extensión de imagen (como .png o .bmp)</translation>
    </message>
    <message>
        <source>this Texelvue&apos;s FFmpeg has neither libx264 nor libvpx-vp9</source>
        <translation>el FFmpeg de este Texelvue no tiene ni libx264 ni libvpx-vp9</translation>
    </message>
    <message>
        <source>this Texelvue was built without FFmpeg</source>
        <translation>este Texelvue se compiló sin FFmpeg</translation>
    </message>
    <message>
        <source>too large for a video: (width + 128) x (height + 128) must stay under %1 (FFmpeg&apos;s bound on a picture: 16384x16128 at most, 16254x16254 square), not %2x%3</source>
        <translation>demasiado grande para un vídeo: (ancho + 128) x (alto + 128) debe quedar por debajo de %1 (el límite de FFmpeg para una imagen: como máximo 16384x16128, 16254x16254 si es cuadrada), no %2x%3</translation>
    </message>
    <message>
        <source>none: %1</source>
        <translation>ninguno: %1</translation>
    </message>
    <message>
        <source>no video can be written: %1</source>
        <translation>no se puede escribir ningún vídeo: %1</translation>
    </message>
    <message>
        <source>this Texelvue writes %1: the name must end in .%2</source>
        <translation>este Texelvue escribe %1: el nombre debe terminar en .%2</translation>
    </message>
    <message>
        <source>a video&apos;s width and height must be even, not %1x%2</source>
        <translation>el ancho y el alto de un vídeo deben ser pares, no %1x%2</translation>
    </message>
    <message>
        <source>the pictures cannot be converted for the encoder</source>
        <translation>las imágenes no se pueden convertir para el codificador</translation>
    </message>
    <message>
        <source>a frame of another size</source>
        <translation>un fotograma de otro tamaño</translation>
    </message>
    <message>
        <source>Not a view file Texelvue can read: %1</source>
        <translation>No es un archivo de vista que Texelvue pueda leer: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing or not a number</source>
        <translation>falta &quot;%1&quot; o no es un número</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2</source>
        <translation>&quot;%1&quot; no es %2</translation>
    </message>
    <message>
        <source>1, 2, 4, 8 or 16</source>
        <translation>1, 2, 4, 8 o 16</translation>
    </message>
    <message>
        <source>&quot;truth&quot; is not &quot;blended&quot; or &quot;squares&quot;</source>
        <translation>&quot;truth&quot; no es &quot;blended&quot; ni &quot;squares&quot;</translation>
    </message>
    <message>
        <source>The view asks for %1 &apos;%2&apos;, which this Texelvue does not have</source>
        <translation>La vista pide %1 &apos;%2&apos;, que este Texelvue no tiene</translation>
    </message>
    <message>
        <source>Cannot save a view with a figure that is not finite</source>
        <translation>No se puede guardar una vista con una cifra que no es finita</translation>
    </message>
    <message>
        <source>Not a %1 file Texelvue can read: %2</source>
        <translation>No es un %1 que Texelvue pueda leer: %2</translation>
    </message>
    <message>
        <source>malformed JSON at byte %1 (%2)</source>
        <translation>JSON mal formado en el byte %1 (%2)</translation>
    </message>
    <message>
        <source>the text is not a JSON object</source>
        <translation>el texto no es un objeto JSON</translation>
    </message>
    <message>
        <source>&quot;format&quot; is not &quot;%1&quot;</source>
        <translation>&quot;format&quot; no es &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;version&quot; is missing or not a whole number from 1</source>
        <translation>falta &quot;version&quot; o no es un número entero a partir de 1</translation>
    </message>
    <message>
        <source>The %1 file is of format version %2, made by a newer Texelvue; this one reads versions up to %3</source>
        <translation>El %1 tiene la versión de formato %2, hecha por un Texelvue más reciente; este lee versiones hasta la %3</translation>
    </message>
    <message>
        <source>view</source>
        <translation>archivo de vista</translation>
    </message>
    <message>
        <source>&quot;window&quot; is missing or not an object</source>
        <translation>falta &quot;window&quot; o no es un objeto</translation>
    </message>
    <message>
        <source>The view asks for the test pattern &apos;%1&apos;, which this Texelvue does not have</source>
        <translation>La vista pide el patrón de prueba &apos;%1&apos;, que este Texelvue no tiene</translation>
    </message>
    <message>
        <source>&quot;texture&quot; is not a file name</source>
        <translation>&quot;texture&quot; no es un nombre de archivo</translation>
    </message>
    <message>
        <source>the sampling mode</source>
        <translation>el modo de muestreo</translation>
    </message>
    <message>
        <source>&quot;sampling&quot; is not a name</source>
        <translation>&quot;sampling&quot; no es un nombre</translation>
    </message>
    <message>
        <source>&quot;overlays&quot; is not a list</source>
        <translation>&quot;overlays&quot; no es una lista</translation>
    </message>
    <message>
        <source>&quot;overlays&quot; holds something other than &quot;overlay.&lt;name&gt;&quot;</source>
        <translation>&quot;overlays&quot; contiene algo distinto de &quot;overlay.&lt;name&gt;&quot;</translation>
    </message>
    <message>
        <source>a whole number from 1 to 16</source>
        <translation>un número entero de 1 a 16</translation>
    </message>
    <message>
        <source>&quot;repeat&quot; is not true or false</source>
        <translation>&quot;repeat&quot; no es true ni false</translation>
    </message>
    <message>
        <source>&quot;lodBias&quot; is not a number from -4 to 4 in steps of 0.25</source>
        <translation>&quot;lodBias&quot; no es un número de -4 a 4 en pasos de 0.25</translation>
    </message>
    <message>
        <source>&quot;linearLight&quot; is not true or false</source>
        <translation>&quot;linearLight&quot; no es true ni false</translation>
    </message>
    <message>
        <source>the comparison mode</source>
        <translation>el modo de comparación</translation>
    </message>
    <message>
        <source>&quot;compare&quot; is not a name</source>
        <translation>&quot;compare&quot; no es un nombre</translation>
    </message>
    <message>
        <source>Not a path file Texelvue can read: %1</source>
        <translation>No es un archivo de trayectoria que Texelvue pueda leer: %1</translation>
    </message>
    <message>
        <source>%1: &quot;view&quot; is missing or neither a file name nor an object</source>
        <translation>%1: falta &quot;view&quot; o no es ni un nombre de archivo ni un objeto</translation>
    </message>
    <message>
        <source>width</source>
        <translation>anchura</translation>
    </message>
    <message>
        <source>height</source>
        <translation>altura</translation>
    </message>
    <message>
        <source>keyframe %1</source>
        <translation>fotograma clave %1</translation>
    </message>
    <message>
        <source>%1: the window has no %2 (%3 = %4)</source>
        <translation>%1: la ventana no tiene %2 (%3 = %4)</translation>
    </message>
    <message>
        <source>%1: the window&apos;s %2 %3 - %4 is beyond the range of a number</source>
        <translation>%1: la %2 de la ventana, %3 - %4, está fuera del rango de un número</translation>
    </message>
    <message>
        <source>keyframes %1 and %2: the window turns over between them (%3 - %4 from %5 to %6), and where it turns it has no %7</source>
        <translation>fotogramas clave %1 y %2: la ventana se invierte entre ellos (%3 - %4 de %5 a %6), y donde se invierte no tiene %7</translation>
    </message>
    <message>
        <source>Cannot save a path without keyframes</source>
        <translation>No se puede guardar una trayectoria sin fotogramas clave</translation>
    </message>
    <message>
        <source>Cannot save the path: %1</source>
        <translation>No se puede guardar la trayectoria: %1</translation>
    </message>
    <message>
        <source>path</source>
        <translation>archivo de trayectoria</translation>
    </message>
    <message>
        <source>%1 is not an object</source>
        <translation>%1 no es un objeto</translation>
    </message>
    <message>
        <source>%1: &quot;distance&quot; is not above 0</source>
        <translation>%1: &quot;distance&quot; no es mayor que 0</translation>
    </message>
    <message>
        <source>%1: &quot;seconds&quot; is missing or not a number from 0</source>
        <translation>%1: falta &quot;seconds&quot; o no es un número a partir de 0</translation>
    </message>
    <message>
        <source>%1: its &quot;texture&quot; is not the first keyframe&apos;s (a path shows one texture)</source>
        <translation>%1: su &quot;texture&quot; no es la del primer fotograma clave (una trayectoria muestra una sola textura)</translation>
    </message>
</context>
<context>
    <name>Gpu</name>
    <message>
        <source>EGL: no surfaceless platform (Mesa&apos;s EGL_MESA_platform_surfaceless is missing)</source>
        <translation>EGL: no hay plataforma surfaceless (falta EGL_MESA_platform_surfaceless de Mesa)</translation>
    </message>
    <message>
        <source>EGL: no eglGetPlatformDisplayEXT</source>
        <translation>EGL: no hay eglGetPlatformDisplayEXT</translation>
    </message>
    <message>
        <source>EGL: the display cannot make a context without a surface</source>
        <translation>EGL: la pantalla no puede crear un contexto sin superficie</translation>
    </message>
    <message>
        <source>the surfaceless display</source>
        <translation>la pantalla sin superficie</translation>
    </message>
    <message>
        <source>an OpenGL ES 3.0 context</source>
        <translation>un contexto OpenGL ES 3.0</translation>
    </message>
    <message>
        <source>Qt: the OpenGL context is older than 3.3 (ES 3.0)</source>
        <translation>Qt: el contexto OpenGL es anterior a 3.3 (ES 3.0)</translation>
    </message>
    <message>
        <source>Qt: the OpenGL context cannot be made current on the offscreen surface</source>
        <translation>Qt: el contexto OpenGL no se puede hacer actual en la superficie fuera de pantalla</translation>
    </message>
    <message>
        <source>the program&apos;s set-up</source>
        <translation>la preparación del programa</translation>
    </message>
    <message>
        <source>the framebuffer object</source>
        <translation>el objeto framebuffer</translation>
    </message>
    <message>
        <source>the texture&apos;s upload</source>
        <translation>la subida de la textura</translation>
    </message>
    <message>
        <source>the filter&apos;s settings</source>
        <translation>los ajustes del filtro</translation>
    </message>
    <message>
        <source>the drawing</source>
        <translation>el dibujo</translation>
    </message>
    <message>
        <source>the reading back</source>
        <translation>la lectura de la imagen</translation>
    </message>
    <message>
        <source>this driver has no anisotropic filtering (GL_EXT_texture_filter_anisotropic)</source>
        <translation>este controlador no tiene filtrado anisótropo (GL_EXT_texture_filter_anisotropic)</translation>
    </message>
    <message>
        <source>Texelvue&apos;s pyramid has more levels than OpenGL&apos;s: use the driver&apos;s pyramid</source>
        <translation>La pirámide de Texelvue tiene más niveles que la de OpenGL: use la pirámide del controlador</translation>
    </message>
    <message>
        <source>the coverage</source>
        <translation>la cobertura</translation>
    </message>
    <message>
        <source>the texels</source>
        <translation>los téxeles</translation>
    </message>
    <message>
        <source>the filter&apos;s value</source>
        <translation>el valor del filtro</translation>
    </message>
    <message>
        <source>No OpenGL context: %1</source>
        <translation>No hay contexto OpenGL: %1</translation>
    </message>
    <message>
        <source>EGL: %1 failed (%2)</source>
        <translation>EGL: falló %1 (%2)</translation>
    </message>
    <message>
        <source>Qt: the platform &apos;%1&apos; gives no OpenGL context</source>
        <translation>Qt: la plataforma &apos;%1&apos; no da ningún contexto OpenGL</translation>
    </message>
    <message>
        <source>OpenGL: %1</source>
        <translation>OpenGL: %1</translation>
    </message>
    <message>
        <source>a shader does not compile: %1</source>
        <translation>un shader no compila: %1</translation>
    </message>
    <message>
        <source>the shaders do not link: %1</source>
        <translation>los shaders no enlazan: %1</translation>
    </message>
    <message>
        <source>a picture of %1 x %2 pixels is beyond this driver&apos;s %3 a side</source>
        <translation>una imagen de %1 x %2 píxeles supera los %3 por lado de este controlador</translation>
    </message>
    <message>
        <source>a texture of %1 x %2 texels is beyond this driver&apos;s %3 a side</source>
        <translation>una textura de %1 x %2 téxeles supera los %3 por lado de este controlador</translation>
    </message>
    <message>
        <source>the framebuffer object is incomplete (%1)</source>
        <translation>el objeto framebuffer está incompleto (%1)</translation>
    </message>
    <message>
        <source>the context has no %1</source>
        <translation>el contexto no tiene %1</translation>
    </message>
    <message>
        <source>%1 failed (error %2)</source>
        <translation>falló %1 (error %2)</translation>
    </message>
    <message>
        <source>Texelvue&apos;s pyramid of a %1 x %2 texture has a level of %3 x %4 texels where OpenGL&apos;s has %5 x %6 (OpenGL halves rounding down): use the driver&apos;s pyramid</source>
        <translation>La pirámide de Texelvue de una textura de %1 x %2 tiene un nivel de %3 x %4 téxeles donde la de OpenGL tiene %5 x %6 (OpenGL redondea las mitades hacia abajo): use la pirámide del controlador</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL dibuja %1, no %2</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
</context>
<context>
    <name>InspectedShapes</name>
    <message>
        <source>Pixel&apos;s area on the texture</source>
        <translation>Área del píxel en la textura</translation>
    </message>
    <message>
        <source>EWA&apos;s ellipse and axes</source>
        <translation>Elipse y ejes de EWA</translation>
    </message>
    <message>
        <source>Read: %1</source>
        <translation>Leído: %1</translation>
    </message>
    <message>
        <source>Footprint parallelogram</source>
        <translation>Paralelogramo de la huella</translation>
    </message>
</context>
<context>
    <name>LabOverlays</name>
    <message>
        <source>Mean error: %1 of 255 (largest %2) over the %3 pixels
that the %4 covers in either picture</source>
        <translation>Error medio: %1 de 255 (máximo %2) sobre los %3 píxeles
que %4 cubre en alguna de las dos imágenes</translation>
    </message>
    <message>
        <source>tiled plane</source>
        <translation>el plano en mosaico</translation>
    </message>
    <message>
        <source>square</source>
        <translation>el cuadrado</translation>
    </message>
    <message>
        <source>
Mean error left: %1, right: %2</source>
        <translation>
Error medio a la izquierda: %1, a la derecha: %2</translation>
    </message>
    <message>
        <source>Error of %1 against the ground truth, %2:
%3
averaged over each pixel (%4×%4 samples%5)
%6
Error: a pixel&apos;s largest channel difference</source>
        <translation>Error de %1 frente a la referencia, %2:
%3
promediada en cada píxel (%4×%4 muestras%5)
%6
Error: la mayor diferencia de canal de un píxel</translation>
    </message>
    <message>
        <source>the texture blended bilinearly between texel centres</source>
        <translation>la textura mezclada bilinealmente entre los centros de los téxeles</translation>
    </message>
    <message>
        <source>the texture as little squares of constant colour</source>
        <translation>la textura como cuadraditos de color constante</translation>
    </message>
    <message>
        <source>, in linear light</source>
        <translation>, en luz lineal</translation>
    </message>
    <message>
        <source>no picture covers the square here</source>
        <translation>aquí ninguna imagen cubre el cuadrado</translation>
    </message>
    <message>
        <source>Mip levels (%1, cap %2)</source>
        <translation>Niveles mip (%1, límite %2)</translation>
    </message>
    <message>
        <source>Mip levels (trilinear)</source>
        <translation>Niveles mip (trilineal)</translation>
    </message>
    <message>
        <source>, LOD bias %1</source>
        <translation>, sesgo de LOD %1</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, luz lineal</translation>
    </message>
    <message>
        <source>Level %1+</source>
        <translation>Nivel %1+</translation>
    </message>
    <message>
        <source>Level %1: %2×%3</source>
        <translation>Nivel %1: %2×%3</translation>
    </message>
    <message>
        <source>no picture covers the plane here</source>
        <translation>aquí ninguna imagen cubre el plano</translation>
    </message>
    <message>
        <source>, repeat</source>
        <translation>, repetida</translation>
    </message>
    <message>
        <source>
Tint: the finer of the two levels read,
shaded from dark to light texels</source>
        <translation>
Tinte: el más fino de los dos niveles leídos,
sombreado de téxeles oscuros a claros</translation>
    </message>
    <message>
        <source>: mean error %1</source>
        <translation>: error medio %1</translation>
    </message>
</context>
<context>
    <name>PictureFiles</name>
    <message>
        <source>Cannot write file %1: it is the texture in use</source>
        <translation>No se puede escribir el archivo %1: es la textura en uso</translation>
    </message>
    <message>
        <source>Pictures are saved as .png or .bmp, not &apos;%1&apos;</source>
        <translation>Las imágenes se guardan como .png o .bmp, no como &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Cannot write file %1: there is no picture</source>
        <translation>No se puede escribir el archivo %1: no hay imagen</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>la imagen no se puede codificar</translation>
    </message>
    <message>
        <source>There is no picture to save yet</source>
        <translation>Todavía no hay ninguna imagen que guardar</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Imagen PNG (*.png)</translation>
    </message>
    <message>
        <source>BMP image (*.bmp)</source>
        <translation>Imagen BMP (*.bmp)</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ya existe.
¿Desea reemplazarlo?</translation>
    </message>
</context>
<context>
    <name>RenderTool</name>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>the view file names no texture; give one with --texture or --pattern</source>
        <translation>el archivo de vista no nombra ninguna textura; indique una con --texture o --pattern</translation>
    </message>
    <message>
        <source>the path&apos;s keyframes name no texture; give one with --texture or --pattern</source>
        <translation>los fotogramas clave de la trayectoria no nombran ninguna textura; indique una con --texture o --pattern</translation>
    </message>
    <message>
        <source>the texture is empty: the view is all white</source>
        <translation>la textura está vacía: la vista es toda blanca</translation>
    </message>
    <message>
        <source>sizes differ: the render is %1x%2, the reference %3x%4</source>
        <translation>los tamaños difieren: la imagen es de %1x%2, la referencia de %3x%4</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe &apos;%1 --help&apos; para más información.</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>detenido</translation>
    </message>
    <message>
        <source>not a number: &apos;%1&apos;</source>
        <translation>no es un número: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a size WIDTHxHEIGHT from 1x1 to %1x%1: &apos;%2&apos;</source>
        <translation>no es un tamaño ANCHOxALTO de 1x1 a %1x%1: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a whole number from %1 to %2: &apos;%3&apos;</source>
        <translation>no es un número entero de %1 a %2: &apos;%3&apos;</translation>
    </message>
    <message>
        <source>missing (the texture file or --pattern is required unless --view names one)</source>
        <translation>falta (se necesita el archivo de textura o --pattern, salvo que --view nombre uno)</translation>
    </message>
    <message>
        <source>the file name must end in .png or .bmp: &apos;%1&apos;</source>
        <translation>el nombre del archivo debe terminar en .png o .bmp: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>needs --compare</source>
        <translation>necesita --compare</translation>
    </message>
    <message>
        <source>not with --max-aniso (both give the max anisotropy)</source>
        <translation>no junto con --max-aniso (ambas dan la anisotropía máxima)</translation>
    </message>
    <message>
        <source>needs --sampling %1</source>
        <translation>necesita --sampling %1</translation>
    </message>
    <message>
        <source>empty file name</source>
        <translation>nombre de archivo vacío</translation>
    </message>
    <message>
        <source>the max anisotropy is 1, 2, 4, 8 or 16: &apos;%1&apos;</source>
        <translation>la anisotropía máxima es 1, 2, 4, 8 o 16: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a test pattern NAME[:SIZE] (%1; SIZE a power of two from %2 to %3): &apos;%4&apos;</source>
        <translation>no es un patrón de prueba NOMBRE[:TAMAÑO] (%1; TAMAÑO una potencia de dos de %2 a %3): &apos;%4&apos;</translation>
    </message>
    <message>
        <source>not a sampling mode (%1): &apos;%2&apos;</source>
        <translation>no es un modo de muestreo (%1): &apos;%2&apos;</translation>
    </message>
    <message>
        <source>not a bias from -4 to 4 in steps of 0.25: &apos;%1&apos;</source>
        <translation>no es un sesgo de -4 a 4 en pasos de 0.25: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a ground truth (blended or squares): &apos;%1&apos;</source>
        <translation>no es una referencia (blended o squares): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected argument (options start with --)</source>
        <translation>argumento inesperado (las opciones empiezan por --)</translation>
    </message>
    <message>
        <source>unknown option</source>
        <translation>opción desconocida</translation>
    </message>
    <message>
        <source>given twice</source>
        <translation>indicada dos veces</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>no admite valor</translation>
    </message>
    <message>
        <source>missing value</source>
        <translation>falta el valor</translation>
    </message>
    <message>
        <source>not with --texture: the texture is one or the other</source>
        <translation>no junto con --texture: la textura es una u otra</translation>
    </message>
    <message>
        <source>not with --path (the keyframes set the view)</source>
        <translation>no junto con --path (los fotogramas clave fijan la vista)</translation>
    </message>
    <message>
        <source>needs --frames or --video</source>
        <translation>necesita --frames o --video</translation>
    </message>
    <message>
        <source>needs --path</source>
        <translation>necesita --path</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>faltan %1 s</translation>
    </message>
    <message>
        <source>%1 frames of %2x%3 at %4 fps, %5 s</source>
        <translation>%1 fotogramas de %2x%3 a %4 fps, %5 s</translation>
    </message>
    <message>
        <source>Mean error: %1 (largest %2) against %3, %4x%4 samples%5, over %6 pixels the %7 covers</source>
        <translation>Error medio: %1 (máximo %2) frente a %3, %4x%4 muestras%5, sobre %6 píxeles que cubre %7</translation>
    </message>
    <message>
        <source> in linear light</source>
        <translation> en luz lineal</translation>
    </message>
    <message>
        <source>plane</source>
        <translation>el plano</translation>
    </message>
    <message>
        <source>square</source>
        <translation>el cuadrado</translation>
    </message>
    <message>
        <source>%1 differing pixels of %2</source>
        <translation>%1 píxeles distintos de %2</translation>
    </message>
    <message>
        <source>Against the definition of %1: %2 of %3 covered pixels the same (%4 %), mean difference %5 (largest %6)</source>
        <translation>Frente a la definición de %1: %2 de %3 píxeles cubiertos iguales (%4 %), diferencia media %5 (máxima %6)</translation>
    </message>
    <message>
        <source>Within what OpenGL and Vulkan allow for %1: %2 exact, %3 allowed, %4 outside of %5 pixels</source>
        <translation>Dentro de lo que OpenGL y Vulkan permiten para %1: %2 exactos, %3 permitidos, %4 fuera de %5 píxeles</translation>
    </message>
    <message>
        <source> (breaking %1: %2, %3: %4, %5: %6)</source>
        <translation> (incumpliendo %1: %2, %3: %4, %5: %6)</translation>
    </message>
    <message>
        <source>needs --gpu</source>
        <translation>necesita --gpu</translation>
    </message>
    <message>
        <source>needs --compare or --gpu (the picture it judges)</source>
        <translation>necesita --compare o --gpu (la imagen que juzga)</translation>
    </message>
    <message>
        <source>needs --allow gl</source>
        <translation>necesita --allow gl</translation>
    </message>
    <message>
        <source>OpenGL&apos;s bounds are for %1, not %2</source>
        <translation>los límites de OpenGL son para %1, no para %2</translation>
    </message>
    <message>
        <source>not with --gpu (its heat map is against the definition of the same mode)</source>
        <translation>no junto con --gpu (su mapa de calor es frente a la definición del mismo modo)</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL dibuja %1, no %2</translation>
    </message>
    <message>
        <source>not a pyramid (driver or texelvue): &apos;%1&apos;</source>
        <translation>no es una pirámide (driver o texelvue): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not a set of bounds (gl): &apos;%1&apos;</source>
        <translation>no es un conjunto de límites (gl): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>missing (required unless --compare, --heatmap, --split or --error-table is given)</source>
        <translation>falta (se necesita salvo que se indique --compare, --heatmap, --split o --error-table)</translation>
    </message>
    <message>
        <source>needs --output, and not --compare, --heatmap or --error-table (it writes the figure)</source>
        <translation>necesita --output, y no junto con --compare, --heatmap ni --error-table (escribe la figura)</translation>
    </message>
    <message>
        <source>not with --output, --compare or --heatmap (it prints the table alone)</source>
        <translation>no junto con --output, --compare ni --heatmap (imprime solo la tabla)</translation>
    </message>
    <message>
        <source>needs --heatmap or --error-table</source>
        <translation>necesita --heatmap o --error-table</translation>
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
        <translation>Uso: texelvue-render --texture ARCHIVO --output ARCHIVO [opciones]
     texelvue-render --pattern NOMBRE[:TAMAÑO] --output ARCHIVO [opciones]
     texelvue-render --view ARCHIVO --output ARCHIVO [opciones]
     texelvue-render --texture ARCHIVO --compare REFERENCIA [--tolerance N] [--diff ARCHIVO] [opciones]
     texelvue-render --texture ARCHIVO --heatmap ARCHIVO [opciones]
     texelvue-render --texture ARCHIVO --gpu [--output ARCHIVO]
                     [--heatmap ARCHIVO] [--split ARCHIVO] [opciones]
     texelvue-render --texture ARCHIVO --compare IMAGEN --allow gl
                     [--verdict ARCHIVO] [opciones]
     texelvue-render --texture ARCHIVO --error-table markdown|csv [opciones]
     texelvue-render --texture ARCHIVO --grid MODO,MODO[,MODO[,MODO]] --output ARCHIVO
                     [opciones]
     texelvue-render --view ARCHIVO --labels --output ARCHIVO [--size AxH] [opciones]
     texelvue-render --path ARCHIVO --frames CARPETA [--fps N] [--size AxH [--fit]] [--labels] [--quiet]
     texelvue-render --path ARCHIVO --video ARCHIVO [--fps N] [--size AxH [--fit]] [--labels] [--quiet]

Dibuja la vista de Texelvue del cuadrado texturizado sin ventana, exactamente
como lo hace el botón Iniciar del programa, y la escribe en un archivo de
imagen o la compara píxel a píxel con una imagen de referencia.

  --texture ARCHIVO   la textura, leída como la lee el programa (cualquier
                      formato de imagen que lea Qt, elegido por la
                      extensión; los mismos mensajes)
  --pattern NOMBRE[:TAMAÑO]
                      un patrón de prueba como textura en lugar de un
                      archivo: checker-1, checker-2, checker-4 o checker-8
                      (casillas de 1, 2, 4 u 8 téxeles), star (una estrella
                      de Siemens de 30 radios), grid (líneas de un téxel
                      cada 16 téxeles) o stripes (que se estrechan hasta un
                      téxel), TAMAÑO x TAMAÑO téxeles, una potencia de dos de
                      64 a 4096 (por omisión 256); cada uno definido téxel a
                      téxel en docs/definitions.md
  --output ARCHIVO    la vista dibujada; .png o .bmp (decide la extensión).
                      Se escribe entera o no se escribe.
  --alpha GRADOS      ángulo de visión horizontal, en grados (por omisión 30)
  --beta GRADOS       ángulo de visión vertical, en grados (por omisión 25)
  --distance D        distancia del ojo al origen (por omisión 50)
  --x1 X, --x2 X      los límites x de la ventana en el plano de pantalla
                      (-0.1, 0.1)
  --y1 Y              el primer límite y de la ventana (-0.1)
  --y2 Y              el segundo límite y de la ventana; por omisión derivado
                      como lo deriva el panel, (x2 - x1) * H / A + y1, con el
                      valor exacto (el panel lo muestra redondeado a dos
                      decimales)
  --size AxH          el tamaño de la imagen de la vista en píxeles (por
                      omisión 600x600, como máximo 16384 por lado)
  --sampling NOMBRE   cómo toma un píxel su color de la textura: nearest (por
                      omisión, el propio paso del programa), bilinear,
                      mipmap, anisotropic, supersampled, affine, forward o
                      ewa (la media ponderada elíptica), cada uno definido
                      píxel a píxel en docs/definitions.md
  --samples K         con supersampled: K x K muestras por píxel, de 1 a 16
                      (por omisión 4; 16 es la referencia squares)
  --lod-bias B        con mipmap, anisotropic o ewa: niveles que se suman al
                      nivel de detalle, de -4 a 4 en pasos de 0.25 (por
                      omisión 0; positivo difumina, negativo da nitidez)
  --max-aniso N       con anisotropic o ewa: la anisotropía máxima, 1, 2, 4,
                      8 o 16 (por omisión 16): el máximo de sondas que toma
                      anisotropic (tantas como necesite la huella, hasta N),
                      la mayor razón entre los ejes de la elipse de la huella
                      de EWA
  --aniso N           lo mismo que --max-aniso N
  --linear-light      promediar en luz lineal: los téxeles tomados como sRGB,
                      decodificados antes de cada promedio (también los de
                      la pirámide de mipmap) y codificados después; con
                      --heatmap también la referencia. Nearest, affine y
                      forward copian un téxel y no cambian
  --repeat            repetir la textura sobre todo el plano, en todos los
                      modos (y en la referencia del mapa de calor): un plano
                      en mosaico sin fin hasta el horizonte en lugar del
                      cuadrado solo
  --heatmap ARCHIVO   escribir el error del modo elegido frente a la
                      referencia como mapa de calor, .png o .bmp, e imprimir
                      el error medio: la mayor diferencia de canal de cada
                      píxel, negro 0, azul 16, rojo 32, amarillo 64 y más
  --truth NOMBRE      con --heatmap: la referencia, la textura promediada en
                      cada píxel con 16 x 16 muestras, cada una leyéndola
                      mezclada (blended, por omisión: bilineal entre los
                      centros de los téxeles, la superficie que reconstruyen
                      los filtros) o squares (el téxel bajo la muestra, cada
                      téxel un cuadrado de color constante: supersampled
                      16 x 16)
  --error-table FORMATO
                      imprimir el error de cada modo de muestreo frente a la
                      referencia (--truth) para la vista, tal como lo calcula
                      el mapa de calor, cada modo con las opciones indicadas
                      (--samples, --max-aniso, --lod-bias, --linear-light,
                      --repeat): su error medio y máximo y los píxeles
                      cubiertos, como tabla Markdown (markdown) o CSV (csv),
                      en todos los núcleos con la barra de progreso; sola (no
                      junto con --output, --compare ni --heatmap)
  --grid LISTA        una cuadrícula de modos: 2, 3 o 4 modos (1 x 2, 1 x 3 o
                      2 x 2 paneles), como nearest,mipmap,anisotropic:16,ewa;
                      MODO:N da la anisotropía máxima o las muestras del modo;
                      cada panel es la vista dibujada a su tamaño
                      (A / columnas x H / filas) con sus límites y ajustados
                      como los ajusta --fit, en orden de lectura; no junto
                      con --sampling, --heatmap ni --error-table
  --fit               mantener la ventana centrada para un tamaño de otra
                      proporción: los límites y pasan a tener una altura de
                      (x2 - x1) * H / A, centrada en (y1 + y2) / 2 (y2
                      indicado, o y1 + x2 - x1)
  --view ARCHIVO      una vista guardada por el programa (Guardar vista...):
                      sus ángulos, distancia, ventana y textura (relativa a
                      la carpeta del archivo de vista, o su patrón de
                      prueba), modo de muestreo, muestras, sesgo de LOD,
                      anisotropía máxima, luz lineal, repetición y
                      referencia; las opciones indicadas además prevalecen
                      sobre las del archivo (--texture o --pattern sobre su
                      textura). No se dibujan sus superposiciones ni su
                      división de comparación
  --path ARCHIVO      una trayectoria guardada por el programa (Guardar... en
                      el diálogo de trayectoria): las vistas de sus
                      fotogramas clave y los segundos entre ellos; cada
                      fotograma es la vista en su instante, dibujada como
                      --view dibuja un archivo de vista (la interpolación
                      está en docs/definitions.md)
  --texture ARCHIVO   con --path (o --pattern): la textura de cada fotograma,
                      en lugar de la de los fotogramas clave
  --frames CARPETA    con --path: escribir los fotogramas como
                      CARPETA/000000.png, CARPETA/000001.png, ...; CARPETA se
                      crea, o debe estar vacía
  --video ARCHIVO     con --path: escribir los fotogramas como archivo de
                      vídeo, @VIDEO@; se escribe entero o no se escribe;
                      (ancho + 128) x (alto + 128) por debajo de 2^28 (como
                      máximo 16384x16128, 16254x16254 si es cuadrado)
  --fps N             con --path: fotogramas por segundo, de 1 a 120 (por
                      omisión 30)
  --labels            con --output: la figura tal como la hace Guardar
                      figura... del programa a ese tamaño: la imagen de
                      muestreo de la vista (la división de un archivo de
                      vista con el divisor en el centro, sus niveles mip o su
                      mapa de calor, o --grid) con sus rótulos, los límites y
                      de la ventana ajustados al tamaño;
                      con --path: cada fotograma tal como lo dibuja Exportar
                      vídeo del programa: la imagen de muestreo del fotograma
                      clave (su división de comparación, el divisor en el
                      centro, sus niveles mip o su mapa de calor) con los
                      rótulos que la ventana de vista dibuja encima (nombres
                      de los modos, divisor, textos, leyendas), escalados
                      para el tamaño; los mismos bytes que los fotogramas del
                      programa de una vista de ese tamaño
  --compare REFERENCIA
                      dibujar y después imprimir el número de píxeles que
                      difieren de la imagen de referencia (leída como una
                      textura); una imagen de otro tamaño difiere en todos
                      los píxeles
  --tolerance N       con --compare: un píxel difiere solo cuando uno de sus
                      canales difiere en más de N (de 0 a 255, por omisión 0)
  --diff ARCHIVO      con --compare: una imagen de la vista en gris con los
                      píxeles que difieren en rojo; .png o .bmp
  --gpu               dibujar en su lugar la vista con el OpenGL de la máquina
                      (EGL en la plataforma surfaceless de Mesa, sin necesidad
                      de pantalla): nearest, bilinear, mipmap o anisotropic tal
                      como los filtran los propios GL_NEAREST, GL_LINEAR,
                      GL_LINEAR_MIPMAP_LINEAR y GL_TEXTURE_MAX_ANISOTROPY de
                      OpenGL, muestreados en los mismos puntos que las
                      definiciones; --output, --compare y --diff toman entonces
                      la imagen de OpenGL, y --heatmap la muestra frente a la
                      imagen de la definición del mismo modo (no frente a una
                      referencia). Imprime el renderizador y la versión que
                      declara el controlador; estado de salida 1 cuando no se
                      puede crear un contexto OpenGL
  --gpu-pyramid NOMBRE
                      con --gpu, para mipmap y anisotropic: la pirámide que lee
                      OpenGL, driver (por omisión: glGenerateMipmap) o texelvue
                      (la propia de Texelvue, subida nivel a nivel; para
                      texturas cuyos lados se reducen a la mitad exactamente
                      hasta 1)
  --split ARCHIVO     con --gpu: la imagen de la definición a la izquierda de la
                      columna central y la de OpenGL a partir de ella, .png o
                      .bmp
  --allow gl          con --compare (o --gpu solo: la propia imagen de OpenGL):
                      juzgar cada píxel frente a lo que OpenGL 4.6 y Vulkan
                      permiten al filtro (nearest, bilinear, mipmap o
                      anisotropic) en lugar de byte a byte: exacto (los bytes de
                      la definición), permitido (dentro de los límites de
                      docs/definitions.md) o fuera; imprime los recuentos y sale
                      con 1 cuando algún píxel queda fuera
  --verdict ARCHIVO   con --allow: la imagen del veredicto, .png o .bmp: los
                      píxeles exactos tal como los dibuja la definición, los
                      permitidos en azul claro, los de fuera en rojo
  --threads N         los hilos que se reparten un dibujo, de 1 a 256 (por
                      omisión: el número entero de la variable de entorno
                      TEXELVUE_THREADS, si no uno por núcleo); cualquier
                      número dibuja los mismos bytes
  --quiet             sin barra de progreso (se muestra una en la salida de
                      error, cuando es un terminal, para un dibujo de más de
                      un segundo)
  --help, -h          este texto
  --version           el nombre y la versión del programa

Los números se escriben como el panel lee los bien formados: espacios
iniciales, un signo opcional, dígitos con un punto como máximo, un exponente
opcional (&quot;-0.1&quot;, &quot;.5&quot;, &quot;1e-2&quot;); una coma no es separador decimal. El valor de
una opción puede seguirla o ir tras un &quot;=&quot; (&quot;--x1=-0.2&quot;).

Ctrl+C (SIGINT), SIGTERM, SIGHUP y SIGQUIT detienen el dibujo enseguida; no se
escribe ningún archivo (con --frames, ningún fotograma; con --video, ningún
vídeo). Una señal que se ignoraba al arrancar la herramienta (el SIGHUP de
nohup) sigue ignorada.

Estado de salida: 0 hecho (con --compare: ningún píxel difiere; con --allow gl:
ninguno queda fuera); 1 con --compare: algunos píxeles difieren (con --allow gl:
algunos quedan fuera), con --gpu: no se puede crear un contexto OpenGL, o falló
la textura, la referencia o el dibujo, o no se pudo escribir la salida (el
mensaje en la salida de error); 2 un error de uso: una opción desconocida, un
valor que falta o está mal formado (un número más allá de un double:
&quot;Desbordamiento de coma flotante&quot;) o una opción necesaria que falta; 128 + el
número de la señal cuando una señal lo detuvo: 130 Ctrl+C, 143 SIGTERM, 129
SIGHUP, 131 SIGQUIT.
</translation>
    </message>
    <message>
        <source>not a table format (markdown or csv): &apos;%1&apos;</source>
        <translation>no es un formato de tabla (markdown o csv): &apos;%1&apos;</translation>
    </message>
    <message>
        <source>not with %1 (the list names the modes)</source>
        <translation>no junto con %1 (la lista nombra los modos)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>%1 is the file of %2</source>
        <translation>%1 es el archivo de %2</translation>
    </message>
    <message>
        <source>--video is the folder of --frames</source>
        <translation>--video es la carpeta de --frames</translation>
    </message>
    <message>
        <source>--video is inside the folder of --frames</source>
        <translation>--video está dentro de la carpeta de --frames</translation>
    </message>
</context>
<context>
    <name>SamplingMode</name>
    <message>
        <source>Nearest</source>
        <translation>Vecino más próximo</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilineal</translation>
    </message>
    <message>
        <source>Mipmap (trilinear)</source>
        <translation>Mipmap (trilineal)</translation>
    </message>
    <message>
        <source>Anisotropic</source>
        <translation>Anisótropo</translation>
    </message>
    <message>
        <source>Supersampled</source>
        <translation>Sobremuestreado</translation>
    </message>
    <message>
        <source>Affine (no perspective division)</source>
        <translation>Afín (sin división de perspectiva)</translation>
    </message>
    <message>
        <source>Forward mapping</source>
        <translation>Proyección directa</translation>
    </message>
    <message>
        <source>EWA (elliptical weighted average)</source>
        <translation>EWA (media ponderada elíptica)</translation>
    </message>
    <message>
        <source>texels as squares</source>
        <translation>téxeles como cuadrados</translation>
    </message>
    <message>
        <source>texels blended</source>
        <translation>téxeles mezclados</translation>
    </message>
    <message>
        <source> %1×%1</source>
        <translation> %1×%1</translation>
    </message>
    <message>
        <source>%1, cap %2</source>
        <translation>%1, límite %2</translation>
    </message>
    <message>
        <source>, LOD bias %1</source>
        <translation>, sesgo de LOD %1</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, luz lineal</translation>
    </message>
    <message>
        <source>, repeat</source>
        <translation>, repetida</translation>
    </message>
</context>
<context>
    <name>ScenePicture</name>
    <message>
        <source>Scene from outside; texture repeated: the 3 × 3 tiles, x and y from −30 to 30</source>
        <translation>Escena desde fuera; textura repetida: las 3 × 3 baldosas, x e y de −30 a 30</translation>
    </message>
    <message>
        <source>Scene from outside</source>
        <translation>Escena desde fuera</translation>
    </message>
    <message>
        <source>Camera: azimuth %1°, elevation %2°, distance %3</source>
        <translation>Cámara: acimut %1°, elevación %2°, distancia %3</translation>
    </message>
    <message>
        <source>View: α = %1°, β = %2°, D = %3</source>
        <translation>Vista: α = %1°, β = %2°, D = %3</translation>
    </message>
    <message>
        <source>Window: x %1 to %2, y %3 to %4</source>
        <translation>Ventana: x de %1 a %2, y de %3 a %4</translation>
    </message>
    <message>
        <source>No view rendered yet</source>
        <translation>Todavía no se ha dibujado ninguna vista</translation>
    </message>
    <message>
        <source>pyramid edge to the plane before the eye</source>
        <translation>arista de la pirámide hasta el plano delante del ojo</translation>
    </message>
    <message>
        <source>pyramid edge meeting it behind the eye, or never</source>
        <translation>arista de la pirámide que lo corta detrás del ojo, o nunca</translation>
    </message>
    <message>
        <source>what the view shows of the square</source>
        <translation>lo que la vista muestra del cuadrado</translation>
    </message>
    <message>
        <source>screen window, with the view&apos;s picture</source>
        <translation>ventana de pantalla, con la imagen de la vista</translation>
    </message>
    <message>
        <source>inspected pixel: eye, screen point, hit</source>
        <translation>píxel inspeccionado: ojo, punto de pantalla, impacto</translation>
    </message>
    <message>
        <source>any line where the square hides it</source>
        <translation>toda línea donde el cuadrado la oculta</translation>
    </message>
    <message>
        <source>Around the eye, × %1</source>
        <translation>Alrededor del ojo, × %1</translation>
    </message>
    <message>
        <source>screen window</source>
        <translation>ventana de pantalla</translation>
    </message>
    <message>
        <source>pixel&apos;s area</source>
        <translation>área del píxel</translation>
    </message>
    <message>
        <source>P, t = %1</source>
        <translation>P, t = %1</translation>
    </message>
    <message>
        <source>P, t = %1, behind the eye</source>
        <translation>P, t = %1, detrás del ojo</translation>
    </message>
    <message>
        <source>E (eye)</source>
        <translation>E (ojo)</translation>
    </message>
</context>
<context>
    <name>TControl_Panel</name>
    <message>
        <source>supported files %1 (%2)</source>
        <translation>archivos admitidos %1 (%2)</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panel de control</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspectiva</translation>
    </message>
    <message>
        <source>Horiz Angle</source>
        <translation>Ángulo horiz.</translation>
    </message>
    <message>
        <source>Vertical Angle</source>
        <translation>Ángulo vert.</translation>
    </message>
    <message>
        <source>Center Dist.</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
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
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Texture Load</source>
        <translation>Cargar textura</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Horizontal angle of the eye, degrees: its azimuth around the z axis, measured from +x toward +y.
A left drag or the arrow keys change it (texelvue-render --alpha).</source>
        <translation>Ángulo horizontal del ojo, en grados: su acimut alrededor del eje z, medido de +x hacia +y.
Arrastrar con el botón izquierdo o las teclas de flecha lo cambian (texelvue-render --alpha).</translation>
    </message>
    <message>
        <source>Vertical angle of the eye, degrees: its elevation above the ground plane z = 0 (90 looks straight down).
A left drag or the arrow keys change it (--beta).</source>
        <translation>Ángulo vertical del ojo, en grados: su elevación sobre el plano del suelo z = 0 (90 mira hacia abajo en vertical).
Arrastrar con el botón izquierdo o las teclas de flecha lo cambian (--beta).</translation>
    </message>
    <message>
        <source>Distance of the eye from the origin, world units (the textured square is 20 x 20).
A right drag, the wheel, Page Up/Down or +/- change it (--distance).</source>
        <translation>Distancia del ojo al origen, en unidades del mundo (el cuadrado texturizado mide 20 x 20).
Arrastrar con el botón derecho, la rueda, Re Pág/Av Pág o +/- la cambian (--distance).</translation>
    </message>
    <message>
        <source>The window: the part of the screen plane, at distance 1 in front of the eye, that the view image shows;
%1, in world units. Leaving the field sets the window at once (texelvue-render --%2).</source>
        <translation>La ventana: la parte del plano de pantalla, a distancia 1 delante del ojo, que muestra la imagen de la vista;
%1, en unidades del mundo. Al salir del campo la ventana se fija enseguida (texelvue-render --%2).</translation>
    </message>
    <message>
        <source>x at the image&apos;s left column</source>
        <translation>x en la columna izquierda de la imagen</translation>
    </message>
    <message>
        <source>x at the image&apos;s right edge</source>
        <translation>x en el borde derecho de la imagen</translation>
    </message>
    <message>
        <source>y at the image&apos;s bottom edge</source>
        <translation>y en el borde inferior de la imagen</translation>
    </message>
    <message>
        <source>The window&apos;s y at the image&apos;s top row, in world units: not typed but derived so that pixels stay square,
(x2 - x1) * height / width + y1, shown to two decimals (texelvue-render --y2).</source>
        <translation>La y de la ventana en la fila superior de la imagen, en unidades del mundo: no se escribe, se deriva para que los píxeles sigan siendo cuadrados,
(x2 - x1) * alto / ancho + y1, con dos decimales (texelvue-render --y2).</translation>
    </message>
    <message>
        <source>Load a texture picture (24-bit BMP, or PNG) and show it in the texture window (texelvue-render --texture).</source>
        <translation>Cargar una imagen de textura (BMP de 24 bits o PNG) y mostrarla en la ventana de textura (texelvue-render --texture).</translation>
    </message>
    <message>
        <source>Read all seven fields and draw the view: each pixel takes the texel where its line through the eye meets the ground plane.</source>
        <translation>Leer los siete campos y dibujar la vista: cada píxel toma el téxel donde su recta por el ojo corta el plano del suelo.</translation>
    </message>
    <message>
        <source>End the program.</source>
        <translation>Terminar el programa.</translation>
    </message>
</context>
<context>
    <name>TErrorTableDialog</name>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Mean error</source>
        <translation>Error medio</translation>
    </message>
    <message>
        <source>Largest error</source>
        <translation>Error máximo</translation>
    </message>
    <message>
        <source>Covered pixels</source>
        <translation>Píxeles cubiertos</translation>
    </message>
    <message>
        <source>Error table</source>
        <translation>Tabla de errores</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copies the table as Markdown</source>
        <translation>Copia la tabla como Markdown</translation>
    </message>
    <message>
        <source>Error table…</source>
        <translation>Tabla de errores…</translation>
    </message>
    <message>
        <source>There is no view to tabulate yet: load a texture and press Start</source>
        <translation>Todavía no hay ninguna vista que tabular: cargue una textura y pulse Iniciar</translation>
    </message>
    <message>
        <source>Every mode&apos;s error against the ground truth %1×%1, %2, for the view on show (%3 × %4)</source>
        <translation>El error de cada modo frente a la referencia %1×%1, %2, para la vista mostrada (%3 × %4)</translation>
    </message>
    <message>
        <source>; working it out…</source>
        <translation>; calculándolo…</translation>
    </message>
    <message>
        <source>Not enough memory for the error table</source>
        <translation>No hay memoria suficiente para la tabla de errores</translation>
    </message>
</context>
<context>
    <name>TFigureSaving</name>
    <message>
        <source>Save figure…</source>
        <translation>Guardar figura…</translation>
    </message>
    <message>
        <source>There is no view to save yet: load a texture and press Start</source>
        <translation>Todavía no hay ninguna vista que guardar: cargue una textura y pulse Iniciar</translation>
    </message>
    <message>
        <source>Save figure</source>
        <translation>Guardar figura</translation>
    </message>
    <message>
        <source>The figure&apos;s size, width × height:</source>
        <translation>Tamaño de la figura, ancho × alto:</translation>
    </message>
    <message>
        <source>Not a figure size (width × height, 16 to 16384 each): %1</source>
        <translation>No es un tamaño de figura (ancho × alto, de 16 a 16384 cada uno): %1</translation>
    </message>
</context>
<context>
    <name>TFormOfTexture</name>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
</context>
<context>
    <name>TGpuWorker</name>
    <message>
        <source>no OpenGL context: %1</source>
        <translation>no hay contexto OpenGL: %1</translation>
    </message>
    <message>
        <source>Not enough memory for this picture</source>
        <translation>No hay memoria suficiente para esta imagen</translation>
    </message>
</context>
<context>
    <name>TGuideWindow</name>
    <message>
        <source>Texelvue User&apos;s Guide</source>
        <translation>Manual de usuario de Texelvue</translation>
    </message>
    <message>
        <source>The user&apos;s guide is not installed: %1 is missing</source>
        <translation>El manual de usuario no está instalado: falta %1</translation>
    </message>
</context>
<context>
    <name>THorizonAid</name>
    <message>
        <source>across the picture</source>
        <translation>a través de la imagen</translation>
    </message>
    <message>
        <source>above the picture</source>
        <translation>encima de la imagen</translation>
    </message>
    <message>
        <source>below the picture</source>
        <translation>debajo de la imagen</translation>
    </message>
    <message>
        <source>left of the picture</source>
        <translation>a la izquierda de la imagen</translation>
    </message>
    <message>
        <source>right of the picture</source>
        <translation>a la derecha de la imagen</translation>
    </message>
    <message>
        <source>none: the line of sight is square to the plane</source>
        <translation>ninguno: la línea de visión es perpendicular al plano</translation>
    </message>
    <message>
        <source>Horizon: %1 x + %2 y + %3 = 0 (screen frame), %4</source>
        <translation>Horizonte: %1 x + %2 y + %3 = 0 (sistema de pantalla), %4</translation>
    </message>
    <message>
        <source>Show horizon</source>
        <translation>Mostrar horizonte</translation>
    </message>
    <message>
        <source>horizon</source>
        <translation>horizonte</translation>
    </message>
    <message>
        <source>no horizon</source>
        <translation>sin horizonte</translation>
    </message>
    <message>
        <source>horizon %1</source>
        <translation>horizonte %1</translation>
    </message>
</context>
<context>
    <name>TLabState</name>
    <message>
        <source>There is no view to save yet: load a texture and press Start</source>
        <translation>Todavía no hay ninguna vista que guardar: cargue una textura y pulse Iniciar</translation>
    </message>
</context>
<context>
    <name>TLoupe</name>
    <message>
        <source>Loupe</source>
        <translation>Lupa</translation>
    </message>
    <message>
        <source>Show loupe</source>
        <translation>Mostrar la lupa</translation>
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
        <translation>Vista cenital</translation>
    </message>
    <message>
        <source>Front view</source>
        <translation>Vista frontal</translation>
    </message>
    <message>
        <source>Grazing view</source>
        <translation>Vista rasante</translation>
    </message>
    <message>
        <source>Corner view</source>
        <translation>Vista en esquina</translation>
    </message>
    <message>
        <source>Move the eye</source>
        <translation>Mover el ojo</translation>
    </message>
    <message>
        <source>Turn: pointer left</source>
        <translation>Girar: puntero a la izquierda</translation>
    </message>
    <message>
        <source>Turn: pointer right</source>
        <translation>Girar: puntero a la derecha</translation>
    </message>
    <message>
        <source>Turn: pointer up</source>
        <translation>Girar: puntero arriba</translation>
    </message>
    <message>
        <source>Turn: pointer down</source>
        <translation>Girar: puntero abajo</translation>
    </message>
    <message>
        <source>Turn: pointer 10 left</source>
        <translation>Girar: puntero 10 a la izquierda</translation>
    </message>
    <message>
        <source>Turn: pointer 10 right</source>
        <translation>Girar: puntero 10 a la derecha</translation>
    </message>
    <message>
        <source>Turn: pointer 10 up</source>
        <translation>Girar: puntero 10 arriba</translation>
    </message>
    <message>
        <source>Turn: pointer 10 down</source>
        <translation>Girar: puntero 10 abajo</translation>
    </message>
    <message>
        <source>Nearer by 1</source>
        <translation>1 más cerca</translation>
    </message>
    <message>
        <source>Farther by 1</source>
        <translation>1 más lejos</translation>
    </message>
    <message>
        <source>Nearer by 10</source>
        <translation>10 más cerca</translation>
    </message>
    <message>
        <source>Farther by 10</source>
        <translation>10 más lejos</translation>
    </message>
    <message>
        <source>Home: the start view</source>
        <translation>Inicio: la vista inicial</translation>
    </message>
</context>
<context>
    <name>TPathDialog</name>
    <message>
        <source>Texelvue path (*.texelvue-path.json *.json)</source>
        <translation>Trayectoria de Texelvue (*.texelvue-path.json *.json)</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Trayectoria</translation>
    </message>
    <message>
        <source> s to the next</source>
        <translation> s hasta el siguiente</translation>
    </message>
    <message>
        <source>Add view</source>
        <translation>Añadir vista</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Abrir…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Guardar…</translation>
    </message>
    <message>
        <source>◀ Frame</source>
        <translation>◀ Fotograma</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Frame ▶</source>
        <translation>Fotograma ▶</translation>
    </message>
    <message>
        <source>Export video…</source>
        <translation>Exportar vídeo…</translation>
    </message>
    <message>
        <source>Open path</source>
        <translation>Abrir trayectoria</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>The path has no keyframes: add views to it first</source>
        <translation>La trayectoria no tiene fotogramas clave: añádale vistas primero</translation>
    </message>
    <message>
        <source>Save path</source>
        <translation>Guardar trayectoria</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>el final</translation>
    </message>
    <message>
        <source>%1. α %2, β %3, D %4: %5</source>
        <translation>%1. α %2, β %3, D %4: %5</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>No keyframes: add the view on show with &quot;Add view&quot;</source>
        <translation>Sin fotogramas clave: añada la vista mostrada con «Añadir vista»</translation>
    </message>
    <message>
        <source>Frame %1 of %2, %3 s of %4 s at %5 fps; %6 frames skipped</source>
        <translation>Fotograma %1 de %2, %3 s de %4 s a %5 fps; %6 fotogramas omitidos</translation>
    </message>
    <message>
        <source>Keyframes</source>
        <translation>Fotogramas clave</translation>
    </message>
    <message>
        <source>Seconds to the next keyframe</source>
        <translation>Segundos hasta el siguiente fotograma clave</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Velocidad de reproducción</translation>
    </message>
    <message>
        <source>Frame on show</source>
        <translation>Fotograma mostrado</translation>
    </message>
</context>
<context>
    <name>TPathPlayer</name>
    <message>
        <source>The path&apos;s keyframe %1 gives no picture: %2</source>
        <translation>El fotograma clave %1 de la trayectoria no da ninguna imagen: %2</translation>
    </message>
    <message>
        <source>Add view to path</source>
        <translation>Añadir la vista a la trayectoria</translation>
    </message>
    <message>
        <source>Path…</source>
        <translation>Trayectoria…</translation>
    </message>
    <message>
        <source>Play path</source>
        <translation>Reproducir trayectoria</translation>
    </message>
    <message>
        <source>Export video…</source>
        <translation>Exportar vídeo…</translation>
    </message>
    <message>
        <source>The path has no keyframes: add views to it first</source>
        <translation>La trayectoria no tiene fotogramas clave: añádale vistas primero</translation>
    </message>
    <message>
        <source>Export video</source>
        <translation>Exportar vídeo</translation>
    </message>
    <message>
        <source>Video (*.%1)</source>
        <translation>Vídeo (*.%1)</translation>
    </message>
    <message>
        <source>A path cannot reach a view whose distance is not above 0: it moves in log D</source>
        <translation>Una trayectoria no puede llegar a una vista cuya distancia no sea mayor que 0: se mueve en log D</translation>
    </message>
    <message>
        <source>The view&apos;s texture is not the path&apos;s: a path shows one texture</source>
        <translation>La textura de la vista no es la de la trayectoria: una trayectoria muestra una sola textura</translation>
    </message>
    <message>
        <source>A path holds at most %1 keyframes</source>
        <translation>Una trayectoria admite como máximo %1 fotogramas clave</translation>
    </message>
    <message>
        <source>A path lasts at most %1 seconds</source>
        <translation>Una trayectoria dura como máximo %1 segundos</translation>
    </message>
    <message>
        <source>The path asks for %1, which this Texelvue does not have</source>
        <translation>La trayectoria pide %1, que este Texelvue no tiene</translation>
    </message>
    <message>
        <source>The path&apos;s texture cannot be loaded: %1</source>
        <translation>No se puede cargar la textura de la trayectoria: %1</translation>
    </message>
    <message>
        <source>Pause path</source>
        <translation>Pausar trayectoria</translation>
    </message>
    <message>
        <source>The path cannot be exported: %1</source>
        <translation>No se puede exportar la trayectoria: %1</translation>
    </message>
    <message>
        <source>Exporting video…</source>
        <translation>Exportando vídeo…</translation>
    </message>
    <message>
        <source>Exporting video at %1 × %2: a video&apos;s width and height are even, and the view is %3 × %4…</source>
        <translation>Exportando vídeo a %1 × %2: el ancho y el alto de un vídeo son pares, y la vista es de %3 × %4…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Frame %1 of %2 (%3 s, from keyframe %4) gives no picture: %5</source>
        <translation>El fotograma %1 de %2 (%3 s, desde el fotograma clave %4) no da ninguna imagen: %5</translation>
    </message>
</context>
<context>
    <name>TPresentation</name>
    <message>
        <source>Presentation mode</source>
        <translation>Modo de presentación</translation>
    </message>
    <message>
        <source>Leave presentation mode</source>
        <translation>Salir del modo de presentación</translation>
    </message>
</context>
<context>
    <name>TRenderWorker</name>
    <message>
        <source>Not enough memory for this picture</source>
        <translation>No hay memoria suficiente para esta imagen</translation>
    </message>
</context>
<context>
    <name>TSamplingLab</name>
    <message>
        <source>Error against ground truth %1×%1, %2%3</source>
        <translation>Error frente a la referencia %1×%1, %2%3</translation>
    </message>
    <message>
        <source>, linear light</source>
        <translation>, luz lineal</translation>
    </message>
    <message>
        <source>levels %1 and %2, %3% of level %2</source>
        <translation>niveles %1 y %2, %3 % del nivel %2</translation>
    </message>
    <message>
        <source>level %1, the top</source>
        <translation>nivel %1, el superior</translation>
    </message>
    <message>
        <source>level 0</source>
        <translation>nivel 0</translation>
    </message>
    <message>
        <source>, LOD bias %1 included</source>
        <translation>, sesgo de LOD %1 incluido</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (log2 of the longer vector / N, N = %2 along it%3)</source>
        <translation>Nivel de detalle: λ = %1 (log2 del vector más largo / N, N = %2 a lo largo de él%3)</translation>
    </message>
    <message>
        <source>1 probe</source>
        <translation>1 sonda</translation>
    </message>
    <message>
        <source>%1 probes</source>
        <translation>%1 sondas</translation>
    </message>
    <message>
        <source>Anisotropy: η = longer / shorter vector = %1; probes: N = %2</source>
        <translation>Anisotropía: η = vector más largo / más corto = %1; sondas: N = %2</translation>
    </message>
    <message>
        <source>%1, the cap</source>
        <translation>%1, el límite</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (%2%3)</source>
        <translation>Nivel de detalle: λ = %1 (%2%3)</translation>
    </message>
    <message>
        <source>, capped at %1: minor axis %2</source>
        <translation>, limitado a %1: eje menor %2</translation>
    </message>
    <message>
        <source>, within the cap %1</source>
        <translation>, dentro del límite %1</translation>
    </message>
    <message>
        <source>Ellipse: semi-axes %1 and %2 texels, major axis at %3°</source>
        <translation>Elipse: semiejes de %1 y %2 téxeles, eje mayor a %3°</translation>
    </message>
    <message>
        <source>Anisotropy: η = major / minor = %1%2</source>
        <translation>Anisotropía: η = mayor / menor = %1%2</translation>
    </message>
    <message>
        <source>Ellipse: not finite (at the horizon): the top level</source>
        <translation>Elipse: no finita (en el horizonte): el nivel superior</translation>
    </message>
    <message>
        <source>Level of detail: λ = %1 (%2%3%4)</source>
        <translation>Nivel de detalle: λ = %1 (%2%3%4)</translation>
    </message>
    <message>
        <source>; read by mipmap only</source>
        <translation>; solo lo lee mipmap</translation>
    </message>
    <message>
        <source>Sampling: %1</source>
        <translation>Muestreo: %1</translation>
    </message>
    <message>
        <source>Tile: (%1, %2) of the repeated texture, the square being (0, 0)</source>
        <translation>Baldosa: (%1, %2) de la textura repetida, siendo el cuadrado (0, 0)</translation>
    </message>
    <message>
        <source>Footprint: none, behind the eye</source>
        <translation>Huella: ninguna, detrás del ojo</translation>
    </message>
    <message>
        <source>Footprint: a column %1, a row %2 texels</source>
        <translation>Huella: una columna %1, una fila %2 téxeles</translation>
    </message>
    <message>
        <source>Samples: %1 (drawn in the texture window)</source>
        <translation>Muestras: %1 (dibujadas en la ventana de textura)</translation>
    </message>
    <message>
        <source>%1 of %2 covered pixels as the definition draws them (%3 %)</source>
        <translation>%1 de %2 píxeles cubiertos tal como los dibuja la definición (%3 %)</translation>
    </message>
    <message>
        <source>%1
%2 within what OpenGL and Vulkan allow:
%3 exact, %4 allowed (light blue), %5 outside (red) of %6 pixels</source>
        <translation>%1
%2 dentro de lo que permiten OpenGL y Vulkan:
%3 exactos, %4 permitidos (azul claro), %5 fuera (rojo) de %6 píxeles</translation>
    </message>
    <message>
        <source>%1
against the definition of %2:
%3, mean difference %4 of 255 (largest %5)
Difference: a pixel&apos;s largest channel difference</source>
        <translation>%1
frente a la definición de %2:
%3, diferencia media %4 de 255 (máxima %5)
Diferencia: la mayor diferencia de canal de un píxel</translation>
    </message>
    <message>
        <source>Definition ◀</source>
        <translation>Definición ◀</translation>
    </message>
    <message>
        <source>▶ GPU (OpenGL)</source>
        <translation>▶ GPU (OpenGL)</translation>
    </message>
    <message>
        <source>(red %1, green %2, blue %3)</source>
        <translation>(rojo %1, verde %2, azul %3)</translation>
    </message>
    <message>
        <source>Definition %1, GPU (OpenGL) %2: %3</source>
        <translation>Definición %1, GPU (OpenGL) %2: %3</translation>
    </message>
    <message>
        <source>the same</source>
        <translation>iguales</translation>
    </message>
    <message>
        <source>differing by %1</source>
        <translation>difieren en %1</translation>
    </message>
    <message>
        <source>Within the specifications: </source>
        <translation>Dentro de las especificaciones: </translation>
    </message>
    <message>
        <source>exact</source>
        <translation>exacto</translation>
    </message>
    <message>
        <source>allowed</source>
        <translation>permitido</translation>
    </message>
    <message>
        <source>outside, breaking %1</source>
        <translation>fuera, incumple %1</translation>
    </message>
    <message>
        <source>not counted (off the square)</source>
        <translation>no contado (fuera del cuadrado)</translation>
    </message>
    <message>
        <source>A grid of modes: each pane is the view in its mode at the pane&apos;s size; the inspector describes a picture of one view</source>
        <translation>Una cuadrícula de modos: cada panel es la vista en su modo al tamaño del panel; el inspector describe una imagen de una sola vista</translation>
    </message>
    <message>
        <source>Grid of modes</source>
        <translation>Cuadrícula de modos</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>1 × 2: nearest, mipmap</source>
        <translation>1 × 2: vecino más próximo, mipmap</translation>
    </message>
    <message>
        <source>1 × 3: nearest, mipmap, anisotropic 16</source>
        <translation>1 × 3: vecino más próximo, mipmap, anisótropo 16</translation>
    </message>
    <message>
        <source>2 × 2: nearest, mipmap, anisotropic 16, EWA</source>
        <translation>2 × 2: vecino más próximo, mipmap, anisótropo 16, EWA</translation>
    </message>
    <message>
        <source>Colour in %1: %2</source>
        <translation>Color en %1: %2</translation>
    </message>
    <message>
        <source>Ground truth %1×%1, %2: %3</source>
        <translation>Referencia %1×%1, %2: %3</translation>
    </message>
    <message>
        <source>Error: %1, the largest channel difference</source>
        <translation>Error: %1, la mayor diferencia de canal</translation>
    </message>
    <message>
        <source>Error: not counted, neither picture covers the pixel (grey)</source>
        <translation>Error: no contado, ninguna de las dos imágenes cubre el píxel (gris)</translation>
    </message>
    <message>
        <source>Samples: %1 (of the texture the picture was drawn with, not the one in the texture window)</source>
        <translation>Muestras: %1 (de la textura con la que se dibujó la imagen, no la de la ventana de textura)</translation>
    </message>
</context>
<context>
    <name>TSamplingMenus</name>
    <message>
        <source>Texels blended (bilinear between texel centres, the default)</source>
        <translation>Téxeles mezclados (bilineal entre los centros de los téxeles, por omisión)</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Muestreo</translation>
    </message>
    <message>
        <source>Linear light</source>
        <translation>Luz lineal</translation>
    </message>
    <message>
        <source>Repeat the texture over the plane</source>
        <translation>Repetir la textura sobre el plano</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Comparar con…</translation>
    </message>
    <message>
        <source> (ground truth)</source>
        <translation> (referencia)</translation>
    </message>
    <message>
        <source>Supersamples a pixel</source>
        <translation>Muestras por píxel</translation>
    </message>
    <message>
        <source>Max anisotropy (anisotropic, EWA)</source>
        <translation>Anisotropía máxima (anisótropo, EWA)</translation>
    </message>
    <message>
        <source>LOD bias (mipmap, anisotropic, EWA)</source>
        <translation>Sesgo de LOD (mipmap, anisótropo, EWA)</translation>
    </message>
    <message>
        <source>Sharper: bias − ¼</source>
        <translation>Más nítido: sesgo − ¼</translation>
    </message>
    <message>
        <source>Blurrier: bias + ¼</source>
        <translation>Más borroso: sesgo + ¼</translation>
    </message>
    <message>
        <source>Mip levels</source>
        <translation>Niveles mip</translation>
    </message>
    <message>
        <source>Error against ground truth</source>
        <translation>Error frente a la referencia</translation>
    </message>
    <message>
        <source>Ground truth</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>the sampling mode &apos;%1&apos;</source>
        <translation>el modo de muestreo &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the supersamples &apos;%1&apos;</source>
        <translation>las muestras &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the LOD bias &apos;%1&apos;</source>
        <translation>el sesgo de LOD &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the max anisotropy &apos;%1&apos;</source>
        <translation>la anisotropía máxima &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the comparison mode &apos;%1&apos;</source>
        <translation>el modo de comparación &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Texels as squares (supersampled 16×16)</source>
        <translation>Téxeles como cuadrados (sobremuestreo 16×16)</translation>
    </message>
    <message>
        <source>looking for OpenGL…</source>
        <translation>buscando OpenGL…</translation>
    </message>
    <message>
        <source>OpenGL draws %1, not %2</source>
        <translation>OpenGL dibuja %1, no %2</translation>
    </message>
    <message>
        <source>GPU (OpenGL)</source>
        <translation>GPU (OpenGL)</translation>
    </message>
    <message>
        <source>GPU against the definition</source>
        <translation>GPU frente a la definición</translation>
    </message>
    <message>
        <source>GPU within the specifications</source>
        <translation>GPU dentro de las especificaciones</translation>
    </message>
</context>
<context>
    <name>TSceneWindow</name>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
    <message>
        <source>Frame all</source>
        <translation>Encuadrar todo</translation>
    </message>
    <message>
        <source>Scene from outside</source>
        <translation>Escena desde fuera</translation>
    </message>
    <message>
        <source>The eye, the screen window and the view&apos;s pyramid over the textured plane</source>
        <translation>El ojo, la ventana de pantalla y la pirámide de la vista sobre el plano texturizado</translation>
    </message>
    <message>
        <source>Presentation mode</source>
        <translation>Modo de presentación</translation>
    </message>
    <message>
        <source>Leave presentation mode</source>
        <translation>Salir del modo de presentación</translation>
    </message>
</context>
<context>
    <name>TShortcutsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Every key of the program: the window it works in, what it does, its keys</source>
        <translation>Cada tecla del programa: la ventana en la que actúa, lo que hace, sus teclas</translation>
    </message>
</context>
<context>
    <name>TTeachingAids</name>
    <message>
        <source>outside the square</source>
        <translation>fuera del cuadrado</translation>
    </message>
    <message>
        <source>behind the eye</source>
        <translation>detrás del ojo</translation>
    </message>
    <message>
        <source>parallel to the plane</source>
        <translation>paralela al plano</translation>
    </message>
    <message>
        <source>no texture loaded</source>
        <translation>ninguna textura cargada</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2</source>
        <translation>Píxel: columna %1, fila %2</translation>
    </message>
    <message>
        <source>Screen plane: x = %1, y = %2</source>
        <translation>Plano de pantalla: x = %1, y = %2</translation>
    </message>
    <message>
        <source>Direction: S = (%1, %2, %3)</source>
        <translation>Dirección: S = (%1, %2, %3)</translation>
    </message>
    <message>
        <source>Line parameter: t = %1</source>
        <translation>Parámetro de la recta: t = %1</translation>
    </message>
    <message>
        <source>Hit point: (%1, %2)</source>
        <translation>Punto de impacto: (%1, %2)</translation>
    </message>
    <message>
        <source>Texel: column %1, row %2, colour R %3 G %4 B %5</source>
        <translation>Téxel: columna %1, fila %2, color R %3 G %4 B %5</translation>
    </message>
    <message>
        <source>Texel: none, %1</source>
        <translation>Téxel: ninguno, %1</translation>
    </message>
    <message>
        <source>Eye: E = (%1, %2, %3)</source>
        <translation>Ojo: E = (%1, %2, %3)</translation>
    </message>
    <message>
        <source>P = E + t · S = (%1, %2, 0), the hit point</source>
        <translation>P = E + t · S = (%1, %2, 0), el punto de impacto</translation>
    </message>
    <message>
        <source>P = E + t · S: no hit point before the eye</source>
        <translation>P = E + t · S: ningún punto de impacto delante del ojo</translation>
    </message>
    <message>
        <source>Frames: E, S, P in the world (x, y, z, z up); screen x, y along u (right), v (up);</source>
        <translation>Sistemas: E, S, P en el mundo (x, y, z, z hacia arriba); pantalla x, y a lo largo de u (derecha), v (arriba);</translation>
    </message>
    <message>
        <source>texel in the texture&apos;s columns and rows</source>
        <translation>téxel en columnas y filas de la textura</translation>
    </message>
    <message>
        <source>Show view footprint</source>
        <translation>Mostrar la huella de la vista</translation>
    </message>
    <message>
        <source>View footprint</source>
        <translation>Huella de la vista</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2
No view rendered yet</source>
        <translation>Píxel: columna %1, fila %2
Todavía no se ha dibujado ninguna vista</translation>
    </message>
    <message>
        <source>Pixel: column %1, row %2
%3</source>
        <translation>Píxel: columna %1, fila %2
%3</translation>
    </message>
</context>
<context>
    <name>TTestPatterns</name>
    <message>
        <source>Checkerboard, cells of 1 texel</source>
        <translation>Tablero de ajedrez, casillas de 1 téxel</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 2 texels</source>
        <translation>Tablero de ajedrez, casillas de 2 téxeles</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 4 texels</source>
        <translation>Tablero de ajedrez, casillas de 4 téxeles</translation>
    </message>
    <message>
        <source>Checkerboard, cells of 8 texels</source>
        <translation>Tablero de ajedrez, casillas de 8 téxeles</translation>
    </message>
    <message>
        <source>Siemens star, %1 spokes</source>
        <translation>Estrella de Siemens, %1 radios</translation>
    </message>
    <message>
        <source>Grid of one-texel lines, every %1 texels</source>
        <translation>Rejilla de líneas de un téxel, cada %1 téxeles</translation>
    </message>
    <message>
        <source>Stripes of rising frequency</source>
        <translation>Franjas de frecuencia creciente</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
    <message>
        <source>Test pattern</source>
        <translation>Patrón de prueba</translation>
    </message>
    <message>
        <source>%1 × %1 texels</source>
        <translation>%1 × %1 téxeles</translation>
    </message>
</context>
<context>
    <name>TTextureZoom</name>
    <message>
        <source>Zoom in</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
</context>
<context>
    <name>TViewFiles</name>
    <message>
        <source>Texelvue view (*.texelvue.json *.json)</source>
        <translation>Vista de Texelvue (*.texelvue.json *.json)</translation>
    </message>
    <message>
        <source>Save view…</source>
        <translation>Guardar vista…</translation>
    </message>
    <message>
        <source>Open view…</source>
        <translation>Abrir vista…</translation>
    </message>
    <message>
        <source>Save view</source>
        <translation>Guardar vista</translation>
    </message>
    <message>
        <source>Open view</source>
        <translation>Abrir vista</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>The picture at this zoom would be %1 x %2 pixels; zoom out to save it</source>
        <translation>Con este zoom la imagen tendría %1 x %2 píxeles; redúzcala para guardarla</translation>
    </message>
    <message>
        <source>Save image…</source>
        <translation>Guardar imagen…</translation>
    </message>
    <message>
        <source>Save image with overlays…</source>
        <translation>Guardar imagen con superposiciones…</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>Copiar imagen</translation>
    </message>
    <message>
        <source>Save image</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>Save image with overlays</source>
        <translation>Guardar imagen con superposiciones</translation>
    </message>
    <message>
        <source>The view&apos;s texture cannot be loaded: %1</source>
        <translation>No se puede cargar la textura de la vista: %1</translation>
    </message>
    <message>
        <source>The view asks for %1, which this Texelvue does not have</source>
        <translation>La vista pide %1, que este Texelvue no tiene</translation>
    </message>
</context>
<context>
    <name>TViewHistory</name>
    <message>
        <source>Undo view change</source>
        <translation>Deshacer el cambio de vista</translation>
    </message>
    <message>
        <source>Redo view change</source>
        <translation>Rehacer el cambio de vista</translation>
    </message>
</context>
<context>
    <name>TexelvueHelp</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>User&apos;s guide</source>
        <translation>Manual de usuario</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>About Texelvue</source>
        <translation>Acerca de Texelvue</translation>
    </message>
    <message>
        <source>x86-64 baseline</source>
        <translation>x86-64 básica</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Texelvue %1&lt;/h3&gt;&lt;p&gt;Texture mapping and filtering, drawn pixel by pixel, for teaching computer graphics.&lt;/p&gt;&lt;p&gt;Licence: the authors have not stated a licence yet.&lt;/p&gt;&lt;p&gt;Renderer: the program&apos;s own, on the processor (%2 vector unit, %3 threads).&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Texelvue %1&lt;/h3&gt;&lt;p&gt;Proyección y filtrado de texturas, dibujados píxel a píxel, para enseñar gráficos por ordenador.&lt;/p&gt;&lt;p&gt;Licencia: los autores todavía no han indicado una licencia.&lt;/p&gt;&lt;p&gt;Dibujo: el propio del programa, en el procesador (unidad vectorial %2, %3 hilos).&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
</TS>
