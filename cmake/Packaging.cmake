# Installing and packaging: `cmake --install` lays out DODave and
# fadrix-render with their desktop integration and the sample pictures;
# `cpack -G DEB` makes a Debian package of the same tree.
include(GNUInstallDirs)

# The installed DODave finds its sample pictures from its own folder.
set(FADRIX_PHOTOS_DEST ${CMAKE_INSTALL_DATADIR}/fadrix/Photos)
file(RELATIVE_PATH _photos_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/fadrix/Photos)
foreach(target IN ITEMS fadrix_app_lib fadrix_dist_tests)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE FADRIX_INSTALLED_PHOTOS="${_photos_from_bin}")
  endif()
endforeach()

if(TARGET DODave)
  add_subdirectory(dist)
endif()
if(TARGET fadrix-render)
  install(TARGETS fadrix-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME fadrix)
set(CPACK_PACKAGE_VENDOR "The Fadrix developers")
set(CPACK_PACKAGE_CONTACT "The Fadrix developers <fadrix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slideshow with 176 animated transitions")
set(CPACK_PACKAGE_DESCRIPTION
    "DODave shows the pictures of one folder one after another and changes from each picture to the next with one of 176 animated transition effects. fadrix-render draws frames of the effects into picture files.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY fadrix)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linked libraries do not bring in: fonts for the Chinese texts,
# Qt's readers of WebP and TIFF, and Qt's own Chinese texts (dialog buttons).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, qt6-translations-l10n")
include(CPack)
