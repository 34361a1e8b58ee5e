// Every Qt Widgets header includes this one. The layers below the windows put this folder
// first on their include path, so that a widget header there stops the build.
#error                                                                                             \
    "Diese Schicht darf keine Qt-Widgets-Header einbinden (nur oberflaeche und darüber)."
