// Texts of the batch queries.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSConsultaIndisponivel",
     "Consulta de lote RPS do sistema de NFS-e %d não está disponível nesta instalação (%s)."},
    {"ZuliSConsultaSemConsultaSistema",
     "Consulta de Lote RPS não está disponível para o sistema NFSe associado ao escritório informado."},
    {"ZuliSConsultaExtensaoInvalida", "Extensão do arquivo é inválida, informe um arquivo de texto .txt"},
    {"ZuliSConsultaEscritorioSemSistema", "Escritório informado não está vinculado a um sistema de NFSe."},
    {"ZuliSConsultaSemProtocolo", "Não existe protocolo de recebimento para o número de lote RPS informado."},
    {"ZuliSConsultaRpsSemNota",
     "A NFSe %s (RPS Nº %s; Série %s) não corresponde a nenhuma nota do escritório %s e não foi gravada."},
    {"ZuliSConsultaArquivo", "Para mais informações, consulte o arquivo: "},
    {"ZuliSConsultaArquivoNfse", "NFS-e geradas gravadas no arquivo: "},
    {"ZuliSConsultaLoteRecusado", "O sistema da prefeitura recusou o lote RPS devido a %d problema(s)."},
    {"ZuliSConsultaDataVazia", "A data informada está vazia e não pode ser convertida."},
    {"ZuliSConsultaEscolherCertificado", "Para enviar o Lote RPS, você deve escolher um certificado da lista."},
    {"ZuliSConsultaNfseItem", "NFSe Nº %s (RPS Nº %d; Série %s)"},
    {"ZuliSConsultaSituacaoLote", "Situação do Lote: "},
    {"ZuliSConsultaLinks", "Link de acesso para NFS-e:"},
    {"ZuliSConsultaRpsSemNfse", "Lote %d: %d RPS ficaram sem NFSe:"},
    {"ZuliSConsultaRpsSemNfseItem", "RPS Nº %s; Série %s"},
};

}  // namespace
