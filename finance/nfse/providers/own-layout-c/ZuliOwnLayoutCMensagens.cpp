// Texts of the own-layout providers of SP0032, Caxias do Sul, Conam,
// Equiplano and GovDigital.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSP0032Cancelado", "Não foi possível gerar a requisição pois RPS já está cancelado."},
    {"ZuliSSP0032SemComplemento", "Requisição não gerada pois RPS não possui complemento cadastrado."},
    {"ZuliSSP0032NenhumaNota", "Nenhuma nota gerada."},
    {"ZuliSSP0032LoteRecebido",
     "O lote RPS nº %d foi recebido pelo site da prefeitura. O protocolo de recebimento é %s."},
    {"ZuliSSP0032Inconsistencias", "A consulta do lote detectou problemas durante o processamento do lote RPS."},
    {"ZuliSSP0032Recusado", "A prefeitura recusou o lote RPS: %s"},
    {"ZuliSSP0032RespostaVazia", "A prefeitura não respondeu com um protocolo."},
    {"ZuliSSP0032RespostaDesconhecida", "Resposta da prefeitura em formato não reconhecido."},
    {"ZuliSSP0032ErroIntegracao", "Ocorreram erros na tentativa de integração com web service.\r\n%s"},
    {"ZuliSSP0032EmProcessamento", "Lote em processamento."},
    {"ZuliSSP0032Confirmou", "A consulta do lote confirmou a geração de %d NFSe a partir do lote informado. "},
    {"ZuliSGovDigitalSemRazao", "Cliente não possui RAZAO SOCIAL."},
    {"ZuliSGovDigitalSemNumero", "Cliente não possui NUMERO de Endereço:"},
};

}  // namespace
