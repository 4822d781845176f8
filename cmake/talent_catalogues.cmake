# The talent catalogue's upstream sources: for the English catalogue and its
# Chinese edition, the pinned revision, the repository's address and the
# rights-holder lines of its licence. Settings of the build like the update
# routing; their defaults are the front end's own (web/talent-catalogues.json),
# so a front end built without CMake says the same. The chosen values are
# written to TAVO_TALENT_CATALOGUES_FILE, which the front-end build reads.

set(defaults_file "${CMAKE_SOURCE_DIR}/web/talent-catalogues.json")
file(READ "${defaults_file}" defaults)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${defaults_file}")

# tavo_talent_setting(<variable> <catalogue key> <field> <help>)
function(tavo_talent_setting variable catalogue field help)
  string(JSON kind TYPE "${defaults}" ${catalogue} ${field})
  if(kind STREQUAL "ARRAY")
    string(JSON count LENGTH "${defaults}" ${catalogue} ${field})
    math(EXPR last "${count} - 1")
    set(value "")
    foreach(index RANGE ${last})
      string(JSON line GET "${defaults}" ${catalogue} ${field} ${index})
      list(APPEND value "${line}")
    endforeach()
  else()
    string(JSON value GET "${defaults}" ${catalogue} ${field})
  endif()
  set(${variable} "${value}" CACHE STRING "${help}")
endfunction()

tavo_talent_setting(TAVO_TALENT_EN_REVISION english revision "Pinned revision (40 lower-case hex characters) of the English talent catalogue")
tavo_talent_setting(TAVO_TALENT_EN_REPOSITORY english baseUrl "HTTPS address of the English talent catalogue's repository")
tavo_talent_setting(TAVO_TALENT_EN_COPYRIGHT english copyrightLines "Rights-holder line(s) of the English talent catalogue's licence (a ;-list)")
tavo_talent_setting(TAVO_TALENT_ZH_REVISION chinese revision "Pinned revision (40 lower-case hex characters) of the Chinese talent catalogue")
tavo_talent_setting(TAVO_TALENT_ZH_REPOSITORY chinese baseUrl "HTTPS address of the Chinese talent catalogue's repository")
tavo_talent_setting(TAVO_TALENT_ZH_COPYRIGHT chinese copyrightLines "Rights-holder lines of the Chinese talent catalogue's licence (a ;-list)")

function(tavo_json_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(tavo_json_catalogue out revision repository copyright)
  tavo_json_string(revision_json "${revision}")
  tavo_json_string(repository_json "${repository}")
  set(lines "")
  foreach(line IN LISTS copyright)
    tavo_json_string(line_json "${line}")
    list(APPEND lines "${line_json}")
  endforeach()
  list(JOIN lines ", " lines)
  set(${out} "{\"revision\": ${revision_json}, \"baseUrl\": ${repository_json}, \"copyrightLines\": [${lines}]}" PARENT_SCOPE)
endfunction()

tavo_json_catalogue(english "${TAVO_TALENT_EN_REVISION}" "${TAVO_TALENT_EN_REPOSITORY}" "${TAVO_TALENT_EN_COPYRIGHT}")
tavo_json_catalogue(chinese "${TAVO_TALENT_ZH_REVISION}" "${TAVO_TALENT_ZH_REPOSITORY}" "${TAVO_TALENT_ZH_COPYRIGHT}")

# Rewritten only when a setting changed, so the front end is rebuilt only then.
set(TAVO_TALENT_CATALOGUES_FILE "${CMAKE_BINARY_DIR}/talent-catalogues.json")
file(WRITE "${TAVO_TALENT_CATALOGUES_FILE}.tmp" "{\"english\": ${english}, \"chinese\": ${chinese}}\n")
file(COPY_FILE "${TAVO_TALENT_CATALOGUES_FILE}.tmp" "${TAVO_TALENT_CATALOGUES_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${TAVO_TALENT_CATALOGUES_FILE}.tmp")
