# Writes the service worker (sw.js.in) for the site's files: its cache is
# named after the version and a hash of every file it keeps, so that any
# change to the site is a new cache, installed whole.
# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DVERSION=x.y.z -DFILES=a,b,c -P make_sw.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "\"./\"")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list ", \"${file}\"")
endforeach()
string(SHA256 whole "${hashes}")
string(SUBSTRING "${whole}" 0 16 short)
set(CACHE_NAME "${VERSION}-${short}")
set(FILE_LIST "${list}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
