// Texts of the own-layout providers of SP0032, Caxias do Sul, Conam,
// Equiplano and GovDigital.
#include <platform/messages.h>

namespace {

// Binds the message keys of five providers to their Portuguese texts in one namespace-scope
// object, whose constructor takes the whole table during static initialisation; no other line here
// refers to it. A text is printf-style, so its arguments must match in number, type and order: the
// text for a received lot takes the lot number (%d) and then the protocol (%s). Tests compare many
// of these texts literally, for instance the count in "confirmou a geração de 2 NFSe", so a
// changed wording must be changed there too. The integration error puts its detail after a line
// break, which lets its first line be matched alone.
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
    {"ZuliSSP0032SemNotaDoRps", "A consulta do lote não trouxe a NFS-e do RPS %s."},
    {"ZuliSSP0032Confirmou", "A consulta do lote confirmou a geração de %d NFSe a partir do lote informado. "},
    {"ZuliSGovDigitalSemRazao", "Cliente não possui RAZAO SOCIAL."},
    {"ZuliSGovDigitalSemNumero", "Cliente não possui NUMERO de Endereço:"},
    {"ZuliSRS0096SemSituacao", "A resposta da prefeitura não traz a situação do lote (sit)."},
    {"ZuliSRS0096SemProtocolo", "A prefeitura aceitou o lote sem informar o protocolo (cLote)."},
    {"ZuliSRS0096ErroDesconhecido", "Erro desconhecido"},
    {"ZuliSRS0096SemRegime", "Regime Tributação não informado. Verifique o complemento do RPS"},
    {"ZuliSRS0096ConsultaFalhou", "A consulta do lote RPS não foi concluída: %s"},
    {"ZuliSRS0096ProblemasConsulta", "Ocorreram problemas durante a consulta da situação do lote RPS."},
    {"ZuliSRS0096Pendentes", "NFS-e do lote ainda não emitidas pela prefeitura:"},
    {"ZuliSRS0096Pendente", "NFS-e %d da resposta em situação %s: pendente, nada foi gravado."},
    {"ZuliSRS0096SemChave", "NFS-e %d da resposta sem chave de acesso: nada foi gravado."},
    {"ZuliSConamSituacao",
     "Por favor, selecione uma Situação Tributária no menu Configurações / Configuração Escritório"},
    {"ZuliSConamPeriodos", "Não é possível incluir NFs de diferentes períodos dentro do mesmo lote"},
};

}  // namespace
