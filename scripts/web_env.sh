# Sourced by every web script: what every emcc call needs here.
export NODE_PATH=/usr/share/nodejs
