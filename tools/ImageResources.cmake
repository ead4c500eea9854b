# lumadock_add_image_resources(<target> <set>)
# Draws the pictures of one resource set (see tools/imagegen/ImageTable.cpp) into the
# build tree at build time, writes <set>.qrc beside them and compiles that .qrc into
# <target>. Nothing binary lives in the source tree.
function(lumadock_add_image_resources target set)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/images_${set})
  set(qrc ${outdir}/${set}.qrc)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_images_${set}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:lumadock_imagegen> ${set} ${outdir}
    COMMAND Qt5::rcc --name images_${set} --output ${cpp} ${qrc}
    DEPENDS lumadock_imagegen
    COMMENT "Drawing the ${set} pictures"
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES GENERATED TRUE SKIP_AUTOMOC TRUE SKIP_AUTOUIC TRUE)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
