# cmake -DCONFIG_FILE=<AppDir>/config.ini -DSKIN=<folder under Skins/> -P write_default_config.cmake
# The settings a fresh player folder starts with: the bundled skin, named
# relative to the player's folder. The player rewrites the file when it
# closes, so a file already there is the user's and is left alone.
if(NOT CONFIG_FILE OR NOT SKIN)
  message(FATAL_ERROR "write_default_config.cmake needs CONFIG_FILE and SKIN")
endif()
if(NOT EXISTS "${CONFIG_FILE}")
  # The equalizer's own place would overlap the main window's; the fresh
  # player starts with it docked at the main window's left instead.
  file(WRITE "${CONFIG_FILE}" "[Main]\nSkin=Skins/${SKIN}/\n[Eq]\nPosX=459\nPosY=119\n")
endif()
