// Texts of the Ginfes service.
#include <platform/messages.h>

namespace {

// TnWsdlGinfes::Chamar looks these up by id; %d takes the HTTP status, so it must remain an
// integer placeholder.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGinfesSemEndereco",
     "Não encontrada configuração de webservice para URLAmbiente, acesse: Cadastros \\ NFSe / Configuração de "
     "Sistema NFSe"},
    {"ZuliSGinfesHttp", "O serviço Ginfes respondeu com o código HTTP %d."},
};

}  // namespace
