#include <platform/messages.h>

// Texts the desk and the transaction page raise and ask, added to the
// catalogue when the library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"KuxSInformeConta", "Informe a Conta!"},
    {"KuxSRemoverContaOrigem", "Deseja remover a conta origem?"},
    {"KuxSRemoverContaDestino", "Deseja remover a conta destino?"},
    {"KuxSRemoverContaOrigemCalc", "Deseja remover a conta origem calculada?"},
    {"KuxSRemoverTransacao", "Deseja remover a transação ?"},
    {"KuxSAlteracoesPendentes", "Existem alterações pendentes. Deseja gravar as mesmas?"},
    {"KuxSClasseIndisponivel", "%s não está disponível nesta instalação (%s)."},
    {"KuxSAreaTrabalhoSemTela",
     "A área de trabalho só abre na tela. Sem tela, use --run TnKuxDPTransacao pCodigoEscrit=N pCodigoAcerto=N "
     "pDataOper=dd/mm/aaaa."},
};
