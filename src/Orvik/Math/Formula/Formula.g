// The formula language of skins and models: tokens, precedence levels and the syntax tree that the
// formula builders walk. The C lexer and parser are generated from this file at build time.
grammar Formula;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    // Pins the token codes that the builders dispatch on; the punctuation tokens follow them.
    tokenVocab = FormulaTokens;
}

tokens {
    PARAM;
    NEGATE;
}

formula
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

// Unary operators take a primary only: '-2^2' is (-2)^2 and '- -2' needs parentheses.
unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | operand
    ;

operand
    : INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | STRING
    | functionCall
    | parameter
    ;

functionCall
    : IDENT^ '('! (logicalExpression (','! logicalExpression)*)? ')'!
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

STRING
    : '\'' (EscapeSequence | '\u0020'..'\u0026' | '\u0028'..'\u005B' | '\u005D'..'\uFFFF')* '\''
    ;

// The keyword rules come before IDENT: a word that could be either is the keyword only when
// nothing that continues an identifier follows it.
OR : '||' | 'or';
AND : '&&' | 'and';
EQUALS : '==' | '=';
NOTEQUALS : '!=' | '<>';
LTH : '<';
LTEQ : '<=';
GT : '>';
GTEQ : '>=';
PLUS : '+';
MINUS : '-';
MULT : '*';
DIV : '/';
MOD : '%';
POW : '^';
NOT : '!' | 'not';

INTEGER
    : ('0'..'9')+
    ;

FLOAT
    : ('0'..'9')* '.' ('0'..'9')+
    ;

DATETIME
    : '#' (~'#')* '#'
    ;

BOOLEAN
    : 'true' | 'false'
    ;

IDENT
    : ('$' | 'A'..'Z' | '_' | 'a'..'z') ('$' | '.' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z')*
    ;

fragment EscapeSequence
    : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'a'..'f' | 'A'..'F'
    ;

WS
    : (' ' | '\t' | '\n' | '\f' | '\r') { $channel = HIDDEN; }
    ;
