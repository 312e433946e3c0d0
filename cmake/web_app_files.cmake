# The web app's manifest and icons, and the page's poster, as artgen writes them (into its build's
# web-app folder) and as the page serves them beside itself: the art generator's build and the page's
# both read this list.
set(TIDEWAR_WEB_APP_FILES tidewar.webmanifest icons/tidewar-192.png icons/tidewar-512.png
    icons/tidewar-maskable-512.png tidewar-poster.png)
# Of them, the large icons the browser fetches only when the app is installed (for the system's launcher
# and splash screen, which keep their own copy): the service worker does not keep them for offline
# visits, so that a first visit does not fetch them for nothing.
set(TIDEWAR_WEB_APP_INSTALL_ICONS icons/tidewar-512.png icons/tidewar-maskable-512.png)
