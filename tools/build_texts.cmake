# Writes the built-in text assets that come from the build, not from the
# repository: "git" (the checkout's commit hash) and "QV_LICENSES" (the
# licence texts of the libraries and the font the game ships with, from the
# installed Debian packages' copyright files, each headed by its package).
# Run at every build:  cmake -DSOURCE_DIR=... -DOUT_DIR=... -P build_texts.cmake
# A file is rewritten only when its text changes; "git" is removed when the
# sources are not a git checkout.

set(LICENSED_PACKAGES
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libwebp-dev
    libimgui-dev libstb-dev nlohmann-json3-dev libfmt-dev libcpp-httplib-dev libssl-dev
    fonts-dejavu-core)

function(write_if_changed file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

file(MAKE_DIRECTORY "${OUT_DIR}")

find_program(GIT git)
set(hash "")
if(GIT)
  # safe.directory: a checkout owned by another user (a CI clone) still answers.
  execute_process(COMMAND "${GIT}" -c "safe.directory=${SOURCE_DIR}" -C "${SOURCE_DIR}" rev-parse --verify HEAD
                  OUTPUT_VARIABLE hash RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    set(hash "")
  endif()
endif()
if(hash MATCHES "^[0-9a-f]+$")
  write_if_changed("${OUT_DIR}/git.txt" "${hash}")
else()
  file(REMOVE "${OUT_DIR}/git.txt")
endif()

set(licenses "")
foreach(package ${LICENSED_PACKAGES})
  set(copyright "/usr/share/doc/${package}/copyright")
  if(EXISTS "${copyright}")
    file(READ "${copyright}" text)
    string(APPEND licenses "==== ${package} ====\n\n${text}\n\n")
  endif()
endforeach()
if(licenses STREQUAL "")
  file(REMOVE "${OUT_DIR}/QV_LICENSES.txt")
else()
  write_if_changed("${OUT_DIR}/QV_LICENSES.txt" "${licenses}")
endif()
