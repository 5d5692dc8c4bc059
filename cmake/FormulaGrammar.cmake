# The formula language's lexer and parser: generated in C from Formula.g by the ANTLR 3 tool at
# build time (into the build tree, never into git) and run on the libantlr3c runtime. Only
# FormulaSyntax.cpp sees the generated headers, whose token macros (FLOAT, BOOLEAN, EOF ...) would
# clash with platform names elsewhere.
find_program(ORVIK_ANTLR3 antlr3 REQUIRED)
find_path(ORVIK_ANTLR3C_INCLUDE_DIR antlr3.h REQUIRED)
find_library(ORVIK_ANTLR3C_LIBRARY antlr3c REQUIRED)

set(formula_grammar_dir "${PROJECT_SOURCE_DIR}/src/Orvik/Math/Formula")
set(formula_generated_dir "${CMAKE_CURRENT_BINARY_DIR}/FormulaGrammar")
set(formula_generated_sources "${formula_generated_dir}/FormulaLexer.c" "${formula_generated_dir}/FormulaParser.c")
set(formula_generated_headers "${formula_generated_dir}/FormulaLexer.h" "${formula_generated_dir}/FormulaParser.h")

# The tool runs in the grammar's folder so that the recognizers name their grammar "Formula.g";
# FormulaTokens.tokens pins the token codes. Its "template error" warnings are harmless.
add_custom_command(
    OUTPUT ${formula_generated_sources} ${formula_generated_headers}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${formula_generated_dir}"
    COMMAND "${ORVIK_ANTLR3}" -fo "${formula_generated_dir}" -lib "${formula_grammar_dir}" Formula.g
    WORKING_DIRECTORY "${formula_grammar_dir}"
    DEPENDS "${formula_grammar_dir}/Formula.g" "${formula_grammar_dir}/FormulaTokens.tokens"
    COMMENT "Generating the formula lexer and parser from Formula.g"
    VERBATIM)

target_sources(OrvikMath PRIVATE ${formula_generated_sources} ${formula_generated_headers})
# Generated code: its warnings are the tool's, not ours.
set_source_files_properties(${formula_generated_sources} PROPERTIES COMPILE_OPTIONS "-w")
target_include_directories(OrvikMath SYSTEM PRIVATE "${ORVIK_ANTLR3C_INCLUDE_DIR}")
set_source_files_properties("${formula_grammar_dir}/FormulaSyntax.cpp" PROPERTIES
    COMPILE_OPTIONS "-isystem;${formula_generated_dir}"
    OBJECT_DEPENDS "${formula_generated_headers}")
target_link_libraries(OrvikMath PUBLIC "${ORVIK_ANTLR3C_LIBRARY}")
