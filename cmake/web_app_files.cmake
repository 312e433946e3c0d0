# The web app's manifest and icons, and the page's poster, as artgen writes them (into its build's
# web-app folder) and as the page serves them beside itself: the art generator's build and the page's
# both read this list.
set(TIDEWAR_WEB_APP_FILES tidewar.webmanifest icons/tidewar-192.png icons/tidewar-512.png
    icons/tidewar-maskable-512.png tidewar-poster.png)
