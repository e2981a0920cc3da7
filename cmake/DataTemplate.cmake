# The run-time data template: data/ of the source tree plus the two empty databases
# made from the schema files. It lands in <build>/data-template; the program's own
# data folder (<build>/bin/data) receives only the files it does not have yet, so a
# rebuild never overwrites a user's data.
set(LANXU_TEMPLATE_DIR ${CMAKE_BINARY_DIR}/data-template)
set(LANXU_RUNTIME_DATA_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/data)

# Where an installed program finds the template, and the same seen from its bin/ folder.
set(LANXU_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lanxu/data)
file(RELATIVE_PATH LANXU_TEMPLATE_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${LANXU_INSTALL_DATA_DIR})
# The build tree's template seen from the program's folder: a data folder named by
# LANXU_DATA_DIR that is missing or empty is filled from it.
file(RELATIVE_PATH LANXU_BUILD_TEMPLATE_FROM_BIN ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${LANXU_TEMPLATE_DIR})
