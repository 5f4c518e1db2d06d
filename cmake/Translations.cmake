# The window's texts for translators: translations/orlith_en.ts holds every text the window
# layers mark, as lupdate gathers them. The target orlith_translations writes it from the
# sources; the test translations_current fails while it is behind them.
find_program(ORLITH_LUPDATE NAMES lupdate-qt6 lupdate HINTS /usr/lib/qt6/bin
    DOC "Qt 6's lupdate (Debian: qt6-l10n-tools)")
if(ORLITH_LUPDATE)
    add_custom_target(orlith_translations
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-translations --update ${ORLITH_LUPDATE}
            ${PROJECT_SOURCE_DIR}
        COMMENT "Writing translations/orlith_en.ts from the window's sources" VERBATIM)
endif()
