# Builds the web front end into the build tree, so a plain CMake build works
# from a fresh clone: `npm ci` when web/node_modules is missing or older than
# the lock file, then the type check and the Vite build whenever a file the
# bundle is made from changes. Sets TAVO_FRONT_END_DIST and the target
# tavo-front-end; with TAVO_WEB_DIST set, that built front end is embedded as is.
set(TAVO_WEB_DIST "" CACHE PATH "An already built front end to embed (empty: build web/)")

if(TAVO_WEB_DIST)
  set(TAVO_FRONT_END_DIST "${TAVO_WEB_DIST}")
  add_custom_target(tavo-front-end)
  return()
endif()

set(web_dir "${CMAKE_SOURCE_DIR}/web")
set(TAVO_FRONT_END_DIST "${CMAKE_BINARY_DIR}/web-dist")
find_program(TAVO_NODE node REQUIRED)
find_program(TAVO_NPM npm REQUIRED)

execute_process(COMMAND "${TAVO_NODE}" "${web_dir}/scripts/check-node.mjs" RESULT_VARIABLE node_ok)
if(NOT node_ok EQUAL 0)
  message(FATAL_ERROR "Node.js is too old for the front end (see the message above)")
endif()

# The same stamp as scripts/install-deps.sh, so neither installs twice.
set(modules_stamp "${web_dir}/node_modules/.installed-lock")
add_custom_command(
  OUTPUT "${modules_stamp}"
  COMMAND "${TAVO_NPM}" ci --no-audit --no-fund
  COMMAND ${CMAKE_COMMAND} -E touch "${modules_stamp}"
  DEPENDS "${web_dir}/package-lock.json" "${web_dir}/package.json"
  WORKING_DIRECTORY "${web_dir}"
  COMMENT "Installing the front end's npm modules"
  VERBATIM)

file(GLOB_RECURSE web_inputs CONFIGURE_DEPENDS "${web_dir}/src/*" "${web_dir}/public/*")
list(APPEND web_inputs "${web_dir}/index.html" "${web_dir}/vite.config.ts" "${web_dir}/tsconfig.json"
     "${web_dir}/scripts/talentCatalogueSettings.ts")
add_custom_command(
  OUTPUT "${TAVO_FRONT_END_DIST}/index.html"
  COMMAND "${TAVO_NPM}" run --silent typecheck
  COMMAND ${CMAKE_COMMAND} -E env "TAVO_TALENT_CATALOGUES=${TAVO_TALENT_CATALOGUES_FILE}"
          "${TAVO_NPM}" exec --no -- vite build --logLevel warn --outDir "${TAVO_FRONT_END_DIST}" --emptyOutDir
  DEPENDS "${modules_stamp}" ${web_inputs} "${TAVO_TALENT_CATALOGUES_FILE}"
  WORKING_DIRECTORY "${web_dir}"
  COMMENT "Building the front end"
  VERBATIM)
add_custom_target(tavo-front-end DEPENDS "${TAVO_FRONT_END_DIST}/index.html")
