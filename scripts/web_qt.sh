# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by web.sh: what Qt for WebAssembly is built with, by Debian's emscripten (qt_build.sh
# builds it).
# shellcheck shell=bash

# shellcheck source=scripts/qt_build.sh
source "$VARTIK_ROOT/scripts/qt_build.sh"

VARTIK_EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# What else of Qt the drill never reaches, left out of the web's Qt only, as a page downloads
# every byte at a pupil's first visit (in the Windows program these cost little, once): regular
# expressions (and PCRE2 with them), settings, the XML stream, time zones, translations,
# processes, shared memory, watched files, plugins loaded from files, the command-line parser,
# every calendar but the Gregorian, animations and gestures, the fast SHA-3 (the small one
# stays), the item models and views and what uses them (completer, combo box, lists, trees,
# tables), the main window with its docks, tool, menu and status bars, tab bars and widgets,
# spin boxes, text edits, splitters, stacks, size grips, progress bars, radio and tool buttons,
# rubber bands, the form layout, tool tips, status tips, "What's this?", the widgets' effects,
# PDF, pictures, movies, the BMP, PPM and XBM formats, HTML text, undo stacks, the desktop's
# services, session management and validators. Each is linked only where something reaches it,
# and the style sheet's style, the accessibility factory and the line edit reach most of them
# when they are on. A program that used one would not compile against this Qt, so the web tests
# show the cut holds.
VARTIK_WEB_QT_UNUSED_FEATURES=()
for feature in regularexpression settings xmlstream xmlstreamreader xmlstreamwriter \
  hijricalendar jalalicalendar islamiccivilcalendar timezone translation process sharedmemory \
  systemsemaphore filesystemwatcher library commandlineparser animation gestures sha3_fast \
  proxymodel sortfilterproxymodel identityproxymodel transposeproxymodel \
  concatenatetablesproxymodel stringlistmodel \
  pdf picture movie imageformat_bmp imageformat_ppm imageformat_xbm texthtmlparser \
  standarditemmodel filesystemmodel undocommand undostack undogroup desktopservices sessionmanager \
  image_heuristic_mask image_text validator whatsthis \
  completer fscompleter combobox listview listwidget treewidget tablewidget itemviews tabbar \
  tabwidget mainwindow dockwidget toolbar menubar spinbox scroller textedit splitter \
  stackedwidget sizegrip statusbar progressbar radiobutton rubberband resizehandler toolbutton \
  formlayout tooltip statustip effects; do
  VARTIK_WEB_QT_UNUSED_FEATURES+=("-DFEATURE_$feature=OFF")
done

# Widgets with a WebGL backing store (the only one Qt 6.4 has for widgets on the web, so OpenGL
# stays on), without threads, and without asyncify: the drill opens its message boxes without a
# nested event loop, so nothing needs the stack unwound to wait, and asyncify would cost about a
# third of the program's size. Built for size, as the page is downloaded at every first visit.
VARTIK_WEB_QT_CONFIGURE_OPTIONS=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DBUILD_SHARED_LIBS=OFF
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_opengl=ON
  -DFEATURE_thread=OFF
  "${VARTIK_QT_UNUSED_MODULES[@]}"
  -DFEATURE_testlib=OFF
  "${VARTIK_QT_UNUSED_FEATURES[@]}"
  "${VARTIK_WEB_QT_UNUSED_FEATURES[@]}"
)

# What is edited in Qt's source before it is built, as pairs of a file and a sed script, each
# checked to change its file (vartik_web_qt_prepare):
# - Qt's web platform embeds three fonts of its own (Bitstream Vera Sans, DejaVu Sans and Sans
#   Mono, about 1.1 MB) as the fallback for every text. The drill brings the fonts its texts use
#   and makes them the default, so the embedded ones would only be downloaded.
# - Qt Widgets links the styles' pictures (the standard icons of dialogs, file views and dock
#   windows in five sizes, 350 KB of PNG that no compression shrinks) into every program; the
#   drill's message boxes show no icon, and its buttons none, so they would only be downloaded
#   too. So would the Qt logo of the "About Qt" box.
# - FreeType reads a dozen font formats; the drill's fonts are TrueType, so only that driver, the
#   SFNT tables and the two rasterisers stay. Qt draws text unhinted on the web (its default
#   everywhere but Windows), so FreeType's hinting goes too (the bytecode interpreter and the
#   auto-hinter), and so does what the drill's fonts have none of: variations, embedded bitmaps,
#   colour layers, BDF properties, Mac resource forks, SVG glyphs, incremental loading, LZW.
# - HarfBuzz without what shaping Latin text with Qt's own font functions never asks for (Apple's
#   layout tables, colour, variable and CFF fonts, HarfBuzz's own font functions, legacy kerning
#   and fallbacks): its lean configuration, which shapes such text the same.
# - Built for the least size: -Oz, as Qt 6.4 builds with Clang everywhere but on the web, where it
#   takes -Os (about 7 KB of the download less, compressed, with the page linked at -Oz too).
# - Qt 6.4 asks for PCRE2 even without regular expressions; without them the web platform's file
#   access, which only the file dialog reaches and which matches file names with them, stays out.
# - With fewer features on, a source lacks a header that others brought, the API a shared Qt
#   keeps for programs built against an older one (needless in a static Qt) needs the tool and
#   menu bars, and the OpenGL widgets module (which the drill does not use) would not compile.
VARTIK_WEB_QT_SOURCE_EDITS=(
  src/plugins/platforms/wasm/CMakeLists.txt
  '/^set(wasmfonts_resource_files/,/^)/d
/^qt_internal_add_resource(QWasmIntegrationPlugin "wasmfonts"/,/^)/d'
  src/widgets/CMakeLists.txt
  '/^set(qstyle_resource_files/,/^)/d
/^qt_internal_add_resource(Widgets "qstyle"/,/^)/d
/^set(qstyle1_resource_files/,/^)/d
/^qt_internal_add_resource(Widgets "qstyle1"/,/^)/d
/^    set(qmessagebox_resource_files/,/^    )/d
/^    qt_internal_add_resource(Widgets "qmessagebox"/,/^    )/d'
  src/widgets/kernel/qapplication.cpp
  '/Q_INIT_RESOURCE(qstyle);/d
/Q_INIT_RESOURCE(qmessagebox);/d'
  src/3rdparty/freetype/CMakeLists.txt
  '\#^  src/\(autofit/autofit\|bdf/bdf\|bzip2/ftbzip2\|cff/cff\|cid/type1cid\|lzw/ftlzw\|pcf/pcf\|pfr/pfr\|psaux/psaux\|pshinter/pshinter\|psnames/psnames\|sdf/sdf\|svg/svg\|type1/type1\|type42/type42\|winfonts/winfnt\)\.c$#d'
  src/3rdparty/freetype/include/freetype/config/ftmodule.h
  '/FT_USE_MODULE( [A-Za-z_]*, autofit_module_class )/d
/FT_USE_MODULE( [A-Za-z_]*, \(t1\|cff\|t1cid\|pfr\|t42\|winfnt\|pcf\|bdf\)_driver_class )/d
/FT_USE_MODULE( [A-Za-z_]*, \(psaux\|psnames\|pshinter\)_module_class )/d
/FT_USE_MODULE( [A-Za-z_]*, ft_\(sdf\|bitmap_sdf\|svg\)_renderer_class )/d'
  src/3rdparty/freetype/include/freetype/config/ftoption.h
  's#^\#define \(TT_CONFIG_OPTION_BYTECODE_INTERPRETER\|TT_CONFIG_OPTION_GX_VAR_SUPPORT\|TT_CONFIG_OPTION_EMBEDDED_BITMAPS\|TT_CONFIG_OPTION_COLOR_LAYERS\|TT_CONFIG_OPTION_BDF\|FT_CONFIG_OPTION_MAC_FONTS\|FT_CONFIG_OPTION_SVG\|FT_CONFIG_OPTION_INCREMENTAL\|FT_CONFIG_OPTION_USE_LZW\)$#/* \#define \1 */#'
  src/3rdparty/harfbuzz-ng/CMakeLists.txt
  's/^        HB_NO_UNICODE_FUNCS$/&\n        HB_LEAN\n        HB_MINI\n        HB_NO_OT_FONT/'
  cmake/QtCompilerOptimization.cmake
  '/^if(WASM)$/,/^endif()$/s/set(QT_CFLAGS_OPTIMIZE_SIZE "-Os")/set(QT_CFLAGS_OPTIMIZE_SIZE "-Oz")/'
  src/corelib/configure.cmake
  '/^set_package_properties(WrapPCRE2 PROPERTIES TYPE REQUIRED)$/d'
  src/gui/CMakeLists.txt
  '/^qt_internal_extend_target(Gui CONDITION WASM$/{N;N;s/CONDITION WASM\(\n    SOURCES\n        platform\/wasm\/qwasmlocalfileaccess\.cpp\)/CONDITION WASM AND QT_FEATURE_regularexpression\1/}'
  src/widgets/styles/qpixmapstyle_p_p.h
  's|^#include "qcommonstyle_p.h"$|&\n#include <QtCore/qhash.h>|'
  src/CMakeLists.txt
  '/^            add_subdirectory(openglwidgets)$/d'
  src/widgets/compat/removed_api.cpp
  's/^#if QT_WIDGETS_REMOVED_SINCE(6, 3)$/& \&\& QT_CONFIG(toolbar) \&\& QT_CONFIG(menubar)/'
)

# The machine's node searches no system folder for modules; emscripten's optimizing link
# runs tools that need Debian's (acorn and the rest).
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten with Debian's Python, whatever python3 comes first in PATH: every compile
# runs emcc's Python, and a version manager's wrapper would cost a few processes a time.
export EMSDK_PYTHON=/usr/bin/python3
# emcc checks its tools (node, clang, llc) at every call when it cannot note in its cache that it
# did, and Debian's cache is read-only: seconds a call, under a lock that lets one call at a time
# through. Debian's packages fit together already.
export EMCC_SKIP_SANITY_CHECK=1

# Qt 6.4's web platform mismeasures a click on a window away from the canvas's corner when the
# page draws the window smaller than it is (the patch says how).
VARTIK_WEB_QT_PATCH="$VARTIK_ROOT/scripts/web_qt_pointer.patch"

# vartik_web_toolchain: what decides the code emscripten makes, besides Qt's options.
vartik_web_toolchain() {
  dpkg-query -W -f='emscripten ${Version}\n' emscripten
  cat "$VARTIK_EMSCRIPTEN_TOOLCHAIN"
}

# vartik_web_qt_key: what decides Qt for WebAssembly, for its cache folder's name.
vartik_web_qt_key() {
  printf '%s\n' "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}" "${VARTIK_WEB_QT_SOURCE_EDITS[@]}"
  cat "$VARTIK_WEB_QT_PATCH"
  vartik_web_toolchain
}

vartik_web_qt_prefix() {
  vartik_qt_prefix wasm vartik_web_qt_key
}

# vartik_web_emsdk DIR: Qt 6.4 reads the emscripten it was built with from an emsdk folder, of
# which Debian has none; this stand-in names Debian's emscripten in the emsdk's layout. Qt only
# reads the EMSCRIPTEN_ROOT line of .emscripten, and runs emcc --version.
vartik_web_emsdk() {
  local dir=$1
  mkdir -p "$dir/upstream/emscripten" &&
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten" &&
    ln -sfn /usr/bin/emcc "$dir/upstream/emscripten/emcc" &&
    ln -sfn /usr/share/emscripten/cmake "$dir/upstream/emscripten/cmake"
}

# vartik_web_qt_prepare SOURCE: the stand-in emsdk in the Qt's folder, and the source edited
# (VARTIK_WEB_QT_SOURCE_EDITS) and with its pointer measured alike. Each step checked: qt_build.sh
# runs this in a condition. An edit that changes nothing no longer fits the source, and fails.
vartik_web_qt_prepare() {
  local prefix index file
  prefix=$(vartik_web_qt_prefix) || return 1
  vartik_web_emsdk "$prefix/emsdk" || return 1
  for ((index = 0; index < ${#VARTIK_WEB_QT_SOURCE_EDITS[@]}; index += 2)); do
    file="$1/${VARTIK_WEB_QT_SOURCE_EDITS[index]}"
    cp "$file" "$file.unedited" &&
      sed -i -e "${VARTIK_WEB_QT_SOURCE_EDITS[index + 1]}" "$file" || return 1
    if cmp -s "$file" "$file.unedited"; then
      echo "The edit of ${VARTIK_WEB_QT_SOURCE_EDITS[index]} changed nothing" >&2
      return 1
    fi
    rm "$file.unedited" || return 1
  done
  patch --directory="$1" --strip=1 --forward --batch --quiet <"$VARTIK_WEB_QT_PATCH"
}

# vartik_web_qt: makes sure Qt for WebAssembly is built and prints its folder. About 6 minutes
# on two cores the first time; seconds after that.
vartik_web_qt() {
  local prefix
  prefix=$(vartik_web_qt_prefix)
  EMSDK="$prefix/emsdk" vartik_qt_build WebAssembly wasm "$prefix" vartik_web_qt_prepare \
    -DCMAKE_TOOLCHAIN_FILE="$VARTIK_EMSCRIPTEN_TOOLCHAIN" "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}"
}
