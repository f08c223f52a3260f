# Precompiled headers shared by every target of a kind: the Qt headers are
# parsed once per build instead of once per file, which is most of a debug
# build's time. A target reuses the holder's header; the compile flags are the
# same everywhere, and the macros that differ between targets (QT_TESTLIB_LIB,
# KEYFOLD_*) appear in none of these headers.
option(KEYFOLD_PRECOMPILED_HEADERS "Precompile the common Qt headers" ON)

set(KEYFOLD_CORE_HEADERS
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
  <QStringList> <QVariant> <algorithm> <functional> <memory> <optional> <vector>)
set(KEYFOLD_WIDGET_HEADERS ${KEYFOLD_CORE_HEADERS}
  <QAction> <QApplication> <QCheckBox> <QHeaderView> <QKeyEvent> <QLabel> <QLayout> <QLineEdit> <QMenu>
  <QPainter> <QPointer> <QPushButton> <QTimer> <QTreeWidget> <QWidget>)

if(KEYFOLD_PRECOMPILED_HEADERS)
  set(holder_source ${CMAKE_BINARY_DIR}/precompiled/holder.cpp)
  file(WRITE ${holder_source} "// Only here to carry the precompiled headers.\n")
  add_library(keyfold_pch_core OBJECT ${holder_source})
  target_link_libraries(keyfold_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(keyfold_pch_core PRIVATE ${KEYFOLD_CORE_HEADERS})
  target_compile_options(keyfold_pch_core PRIVATE ${KEYFOLD_WARNINGS})
  add_library(keyfold_pch_widgets OBJECT ${holder_source})
  target_link_libraries(keyfold_pch_widgets PRIVATE Qt6::Widgets)
  target_precompile_headers(keyfold_pch_widgets PRIVATE ${KEYFOLD_WIDGET_HEADERS})
  target_compile_options(keyfold_pch_widgets PRIVATE ${KEYFOLD_WARNINGS})
endif()

# keyfold_precompile(TARGET CORE|WIDGETS)
function(keyfold_precompile target kind)
  if(NOT KEYFOLD_PRECOMPILED_HEADERS)
    return()
  endif()
  string(TOLOWER ${kind} kind)
  target_precompile_headers(${target} REUSE_FROM keyfold_pch_${kind})
endfunction()
