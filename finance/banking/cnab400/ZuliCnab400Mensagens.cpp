// Texts of the CNAB 400 remittances and returns of the banks of the family.
#include <platform/messages.h>

// Keeps the family's texts under string keys, which the other code hands to Vdconsts::text with a
// value for each %s. The values go in by order, so ZuliSCnab400Largura takes the parameter's name,
// its value and then the width, as Exato in ZuliCnab400Numerado.h passes them; a reworded text
// must keep that order and number.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCnab400Prefixo",
     "O Prefixo do Nosso Número deve ter 3 caracteres (informado: \"%s\"): o arquivo não foi gerado."},
    {"ZuliSCnab400SemValor", "Linha sem valor pago: nada foi baixado."},
    {"ZuliSCnab400SemNossoNumero", "Linha sem Nosso Número: nada foi baixado."},
    {"ZuliSCnab400Data", "O parâmetro Data (\"%s\") não é uma data válida: o arquivo não foi gerado."},
    {"ZuliSCnab400NossoNumeroLongo",
     "Título %s: o Nosso Número %s não cabe nos %s dígitos do arquivo: o arquivo não foi gerado."},
    {"ZuliSCnab400Carteira", "A Carteira \"%s\" deve ter até %s dígitos neste leiaute: o arquivo não foi gerado."},
    {"ZuliSCnab400Largura",
     "O parâmetro %s (\"%s\") deve ter até %s caracteres neste leiaute: o arquivo não foi gerado."},
    {"ZuliSCnab400Cabecalho", "Header do arquivo"},
    {"ZuliSCnab400Titulo", "Título %s"},
    {"ZuliSCnab400Trailer", "Trailer do arquivo"},
    {"ZuliSCnab400SemRetorno", "O leiaute %s não possui leitura de arquivo de retorno."},
};
