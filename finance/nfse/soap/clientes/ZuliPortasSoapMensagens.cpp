// Texts of the municipal SOAP call objects.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSPortaSemEndereco",
     "O endereço do serviço (%s) não está configurado: acesse Cadastros \\ NFSe / Configuração de Sistema NFSe."},
    {"ZuliSPortaRespostaIlegivel", "A resposta do serviço da prefeitura não é um XML legível. Veja o arquivo %s."},
    {"ZuliSPortaSemResultado",
     "A resposta do serviço da prefeitura não traz o elemento %s onde era esperado. Veja o arquivo %s."},
    {"ZuliSPortaSemOperacao", "A operação \"%s\" não existe no serviço de %s."},
    {"ZuliSNatalSemAxis2",
     "O endereço do serviço (%s) deve conter \"/axis2\": acesse Cadastros \\ NFSe / Configuração de Sistema NFSe."},
    {"ZuliSPronimSemUrl", "A URL do Web Service não pode ser nula."},
    {"ZuliSPronimSemMensagem", "A Mensagem de envio para o Web Service não pode ser nula."},
    {"ZuliSPronimFalhaComunicacao", "Ocorreu um erro durante a comunicação com o Web Service: %s"},
    {"ZuliSPronimSemConexao", "Não foi possível conectar o Web Service."},
    {"ZuliSPronim2RetornoInvalido", "Erro na leitura do XML de retorno, contém caracteres inválidos."},
    {"ZuliSSoftplanSemCliente",
     "A configuração %s (cliente do serviço de NFSe da Softplan) não está preenchida nesta instalação."},
    {"ZuliSSoftplanSemToken", "a resposta não traz o \"access_token\""},
    {"ZuliSSoftplanFalhaToken",
     "Erro ao solicitar o token de autenticação %s, tente novamente mais tarde ou contate o suporte!"},
    {"ZuliSSoftplanHttp", "O serviço de NFSe da Softplan respondeu com o código HTTP %d."},
    {"ZuliSSoftplanAedf",
     "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 caracteres."},
    {"ZuliSSimplIssClasse", "A classe \"%s\" não existe no serviço da SimplISS."},
    {"ZuliSSimplIssSemConfirmacao", "A resposta do serviço não traz a confirmação do cancelamento."},
    {"ZuliSAracajuCData", "O XML da requisição contém \"]]>\" e não pode ser enviado dentro de CDATA."},
};

}  // namespace
