// Texts of the ABRASF 2.0x providers that send the whole range in one batch.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSProvLoteEmitido", "O lote RPS nº %d foi recebido com sucesso pelo site da prefeitura. "},
    {"ZuliSProvEscritorioSemPais", "Escritório sem CÓDIGO DE PAÍS associado."},
    {"ZuliSProvClienteSemPais", "Cliente %s sem CÓDIGO DE PAÍS associado."},
    {"ZuliSProvClienteSemRazao", "Cliente %s não possui RAZAO SOCIAL."},
    {"ZuliSProvClienteSemNumero", "Cliente %s não possui NUMERO de Endereço: "},
    {"ZuliSProvCodigoMunicipalLongo",
     "Serviço %s com código municipal inválido: %s (deve possuir no máximo 5 caracteres, incluindo o ponto)."},
    {"ZuliSProvRegimeInvalido", "\"Regime Especial Tributação\" inválido. Por favor verifique o complemento do RPS."},
    {"ZuliSProvConsultaIndisponivel", "A consulta de lote RPS não está disponível nesta instalação (%s)."},
};

}  // namespace
