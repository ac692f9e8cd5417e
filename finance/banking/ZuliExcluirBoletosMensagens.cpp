// Texts of the boleto deletion.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSExcluirBoletosProtocolo",
     "Atenção, o débito do conta a receber referente o boleto %s já foi protocolado! Com a exclusão o respectivo "
     "protocolo será cancelado, deseja continuar?"},
    {"ZuliSExcluirBoletosDocumento", "Informe o Documento para filtrar por documento."},
    {"ZuliSExcluirBoletosNota", "Informe %s para filtrar por número da nota."},
    {"ZuliSExcluirBoletosFalhou", "Nenhum boleto foi excluído: %s"},
    {"ZuliSExcluirBoletosExcluido", "Boleto do documento %s excluído."},
    {"ZuliSExcluirBoletosNenhum", "Nenhum boleto foi marcado para exclusão."},
};
