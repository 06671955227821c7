# Writes the service worker into the site with its cache named after a
# digest of every file it keeps, so that each build that changes any of them
# is a new version:
#   cmake -DSITE=<folder> -DSOURCE=<web folder> -P site_stamp.cmake
set(files index.html page.css page.js survey-view.js survey-worker.js brimvale.js brimvale.wasm manifest.webmanifest
          icons/icon.svg icons/icon-192.png icons/icon-512.png)
set(all "")
set(listed "'./'")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND all "${digest}")
  string(APPEND listed ", '${f}'")
endforeach()
string(SHA256 SITE_DIGEST "${all}")
string(SUBSTRING "${SITE_DIGEST}" 0 16 SITE_DIGEST)
set(SITE_FILES "${listed}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
