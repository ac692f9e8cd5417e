// Texts of the NFS-e core: the provider factory.
#include <platform/messages.h>

namespace {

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
};

}  // namespace
