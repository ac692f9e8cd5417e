// Texts of the CNAB 400 remittances and returns of the banks of the family.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCnab400Prefixo",
     "O Prefixo do Nosso Número deve ter 3 caracteres (informado: \"%s\"): o arquivo não foi gerado."},
    {"ZuliSCnab400SemValor", "Linha sem valor pago: nada foi baixado."},
};
