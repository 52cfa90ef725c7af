# Run by `cmake --install` and by CPack: writes the menu entry with the prefix of this install,
# not the one the build was configured with. Set before it runs: KB_DESKTOP_TEMPLATE,
# KB_DESKTOP_SCRATCH_DIR, KB_BINDIR, KB_APPLICATIONS_DIR (both relative to the prefix or
# absolute).
if(IS_ABSOLUTE "${KB_BINDIR}")
  set(launcher "${KB_BINDIR}/kernobrevo")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${KB_BINDIR}/kernobrevo")
endif()
if(IS_ABSOLUTE "${KB_APPLICATIONS_DIR}")
  set(applications "${KB_APPLICATIONS_DIR}")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${KB_APPLICATIONS_DIR}")
endif()

# Exec= takes a plain path as it is; any other is quoted, with the escapes of the desktop entry
# format: \ " ` $ are escaped inside the quotes, and then every \ once more as a string value.
string(REPLACE "%" "%%" KB_LAUNCHER "${launcher}")
if(NOT KB_LAUNCHER MATCHES "^[A-Za-z0-9/._+%-]+$")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" KB_LAUNCHER "${KB_LAUNCHER}")
  string(REPLACE "\\" "\\\\" KB_LAUNCHER "${KB_LAUNCHER}")
  set(KB_LAUNCHER "\"${KB_LAUNCHER}\"")
endif()

file(READ "${KB_DESKTOP_TEMPLATE}" entry)
string(CONFIGURE "${entry}" entry @ONLY)
# One scratch file for each destination, so that installs into different places at once do not
# meet.
string(MD5 key "$ENV{DESTDIR}${applications}")
set(generated "${KB_DESKTOP_SCRATCH_DIR}/${key}/kernobrevo.desktop")
file(WRITE "${generated}" "${entry}")
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${generated}")
