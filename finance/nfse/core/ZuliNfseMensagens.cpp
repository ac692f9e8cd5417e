// Texts of the NFS-e core: the provider factory and the issued NFS-e written back.
#include <platform/messages.h>

namespace {

// Built during static initialisation, before any lookup by key from ordinary code. The
// placeholders fix the order and type of the arguments: the first three texts take the system code
// as a number and then a text. ZuliSConsultaDataIlegivel takes four texts, the date, the NFS-e
// number, the RPS number and the series, so the RPS number must be passed as text.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSNfseGeracaoIndisponivel",
     "Geração de lote RPS do sistema de NFS-e %d não está disponível nesta instalação (%s)."},
    {"ZuliSNfseConsultaIndisponivel",
     "Consulta de lote RPS do sistema de NFS-e %d não está disponível nesta instalação (%s)."},
    {"ZuliSNfseCancelamentoIndisponivel",
     "Cancelamento de NFS-e do sistema de NFS-e %d não está disponível nesta instalação (%s)."},
    {"ZuliSNfseEscritorioSemSistema", "Escritório informado não está vinculado a um sistema de NFSe."},
    {"ZuliSNfseConsultaNaoDisponivel",
     "Consulta de Lote RPS não está disponível para o sistema NFSe associado ao escritório informado."},
    {"ZuliSNfseEscritorioSemCodigoIbge",
     "O município do escritório %d pede o código IBGE, de 7 dígitos, e o cadastro de municípios tem \"%s\": "
     "informe o Código IBGE do município."},
    {"ZuliSConsultaDataIlegivel",
     "A data de emissão \"%s\" da NFSe %s (RPS Nº %s; Série %s) não pôde ser lida: a NFSe foi gravada sem data de "
     "emissão."},
};

}  // namespace
